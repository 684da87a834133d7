// One reset gives a new run everything fresh, and what game code holds on to stays valid.
#include <gtest/gtest.h>

#include "platform/app/app_control.h"
#include "platform/core/random.h"
#include "platform/core/run_state.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/render_settings.h"

TEST(RunState, OneResetStartsEveryPartOfARunAfresh) {
    eng::Time& clock = eng::time();
    eng::run_state().reset();
    const eng::Random fresh_rng = eng::rng();

    clock.begin_frame(0.1f);
    clock.set_time_scale(0.5f);
    eng::input().touch_down(3, {10, 20});
    eng::app_control().notify_run_ended();
    eng::app_control().quit();
    eng::rng().seed(99);
    eng::rng().range(0, 100);
    eng::render_settings().fog = false;

    eng::run_state().reset();

    EXPECT_EQ(&clock, &eng::time());  // the same object, holding a fresh value
    EXPECT_EQ(clock.frame_count(), 0u);
    EXPECT_EQ(clock.time(), 0.f);
    EXPECT_EQ(clock.time_scale(), 1.f);
    EXPECT_TRUE(eng::input().touches().empty());
    EXPECT_EQ(eng::app_control().runs_ended(), 0);
    EXPECT_FALSE(eng::app_control().quitting());
    EXPECT_TRUE(eng::render_settings().fog);
    // The generator draws what a new one draws, so an unseeded run is the same every time.
    eng::Random expected = fresh_rng;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(eng::rng().range(0, 1000000), expected.range(0, 1000000));
}
