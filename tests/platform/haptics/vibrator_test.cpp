// The vibration layer: what every back end shares (clamping, the history) and SDL's back end on
// a machine with no controller.
#include "platform/haptics/vibrator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/haptics/desktop/sdl_vibrator.h"

namespace {

using eng::RecordingVibrator;

TEST(Vibrator, PulsesAreClampedRecordedAndZeroIsNothing) {
    RecordingVibrator v;
    struct Case {
        float strength;
        int ms;
        bool taken;
        float kept_strength;
        int kept_ms;
    };
    const Case cases[] = {
        {0.5f, 80, true, 0.5f, 80},    {3.f, 80, true, 1.f, 80},     {0.2f, 0, true, 0.2f, 1},
        {0.2f, 99999, true, 0.2f, 5000}, {0.f, 80, false, 0, 0},     {-1.f, 80, false, 0, 0},
        {std::numeric_limits<float>::quiet_NaN(), 80, false, 0, 0},
    };
    size_t recorded = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(v.vibrate(c.strength, c.ms), c.taken) << c.strength << " " << c.ms;
        if (!c.taken) {
            EXPECT_EQ(v.history().size(), recorded);
            continue;
        }
        ASSERT_EQ(v.history().size(), ++recorded);
        EXPECT_FLOAT_EQ(v.history().back().strength, c.kept_strength);
        EXPECT_EQ(v.history().back().ms, c.kept_ms);
        EXPECT_TRUE(v.history().back().delivered);
    }
    EXPECT_EQ(v.requests(), recorded);
}

TEST(Vibrator, TheHistoryKeepsTheLatestPulses) {
    RecordingVibrator v;
    for (int i = 1; i <= 100; ++i) v.vibrate(0.5f, i);
    EXPECT_EQ(v.history().size(), eng::Vibrator::k_history);
    EXPECT_EQ(v.history().back().ms, 100);
    EXPECT_EQ(v.history().front().ms, 100 - static_cast<int>(eng::Vibrator::k_history) + 1);
    EXPECT_EQ(v.requests(), 100u);
}

// This machine has no game controller: nothing takes the pulse, and that is not an error.
TEST(SdlVibrator, WithNoDeviceNothingVibratesButTheRequestIsKept) {
    eng::SdlVibrator v;
    if (v.available()) GTEST_SKIP() << "a controller with rumble is plugged in";
    EXPECT_FALSE(v.vibrate(0.6f, 90));
    ASSERT_EQ(v.history().size(), 1u);
    EXPECT_FALSE(v.history().back().delivered);
}

}  // namespace
