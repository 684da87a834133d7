// The real game played with frames of awkward lengths: just over each multiple of the longest
// frame played whole (such a frame once recursed until the stack overflowed), and lengths that
// are not lengths. Every update sees at most Time::k_long_frame and the game clock advances by
// what was played.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "tests/support/game_harness.h"

namespace {

struct DeltaProbe : eng::Component {
    float longest = 0;
    int updates = 0;
    void update() override {
        longest = std::max(longest, eng::time().delta_time());
        ++updates;
    }
};

TEST(FrameLength, EveryLengthIsPlayedInPiecesThatFitTheLimit) {
    test::GameHarness h(3, {{"third_slide", 1}, {"frsply", 1}, {"cur_lvl_txt", 2}});
    ASSERT_TRUE(h.started()) << h.error();
    h.step(2);
    auto* probe = h.scene().create_object("delta probe")->add_component<DeltaProbe>();
    const float L = eng::Time::k_long_frame;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> lengths = {0.f, -0.f, -0.02f, nan, -nan, -std::numeric_limits<float>::infinity(),
                                  std::numeric_limits<float>::infinity(), 1e30f, 3600.f};
    for (int k = 1; k <= 7; ++k)
        for (float off : {-1e-6f, 0.f, 1e-6f, 1e-5f, 5e-5f, 1e-4f})
            lengths.push_back(static_cast<float>(k) * L + off);
    for (float dt : lengths) {
        SCOPED_TRACE(testing::Message() << "frame of " << dt << " s");
        const float before = eng::time().time();
        const int updates = probe->updates;
        probe->longest = 0;
        h.step(1, dt);
        const float played = dt > 0 ? std::min(dt, eng::Time::k_max_frame) : 0.f;
        EXPECT_NEAR(eng::time().time() - before, played * eng::time().time_scale(), 1e-4f);
        EXPECT_LE(probe->longest, L);
        EXPECT_GE(probe->updates - updates, 1);
        EXPECT_LE(probe->updates - updates, static_cast<int>(std::ceil(played / L)) + 1);
    }
}

}  // namespace
