// A long frame is played as pieces no longer than Time::k_long_frame: around every multiple of
// that limit (where rounding once made a frame "split" into one piece of itself, forever) and
// for lengths that are not lengths at all.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/frame_split.h"
#include "platform/core/time.h"

using namespace eng;

namespace {

std::vector<float> frame_lengths() {
    std::vector<float> v;
    const float L = Time::k_long_frame;
    for (int k = 1; k <= 8; ++k) {
        const float m = static_cast<float>(k) * L;
        for (float off : {-1e-4f, -1e-6f, 0.f, 1e-7f, 1e-6f, 2e-6f, 1e-5f, 2e-5f, 5e-5f, 1e-4f, 1e-3f})
            v.push_back(m + off);
        v.push_back(std::nextafter(m, 0.f));
        v.push_back(std::nextafter(m, 1.f));
    }
    for (float f : {1.f / 60.f, 1.f / 30.f, 0.0500001f, 0.05001f, 0.05005f, 0.10001f, 0.30001f, Time::k_max_frame,
                    std::nextafter(Time::k_max_frame, 1.f), 0.5f, 1.f, 3600.f, 1e30f, FLT_MAX, FLT_MIN, 1e-30f})
        v.push_back(f);
    return v;
}

}  // namespace

TEST(FrameSplit, PiecesNeverExceedTheLimitAndAddUpToThePlayedTime) {
    for (float dt : frame_lengths()) {
        SCOPED_TRACE(testing::Message() << "frame of " << std::hexfloat << dt << std::defaultfloat << " = " << dt);
        const FrameSplit s = split_frame(dt);
        const float played = std::min(dt, Time::k_max_frame);
        EXPECT_GE(s.pieces, 1);
        EXPECT_LE(s.piece, Time::k_long_frame);
        EXPECT_GE(s.piece, 0.f);
        // No more pieces than the limit needs: one per started k_long_frame of played time.
        EXPECT_LE(s.pieces, static_cast<int>(std::ceil(played / Time::k_long_frame)) + 1);
        EXPECT_NEAR(s.piece * static_cast<float>(s.pieces), played, played * 1e-6f);
        EXPECT_NEAR(s.skipped, dt - played, (dt - played) * 1e-6f);
        // A frame that fits the limit is played whole.
        if (dt <= Time::k_long_frame) {
            EXPECT_EQ(s.pieces, 1);
            EXPECT_EQ(s.piece, dt);
        }
    }
}

TEST(FrameSplit, LengthsThatAreNotLengthsPlayOneEmptyFrame) {
    const float inf = std::numeric_limits<float>::infinity();
    for (float dt : {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(), 0.f, -0.f,
                     -1e-9f, -0.05f, -1e30f, -inf}) {
        SCOPED_TRACE(testing::Message() << "frame of " << dt);
        const FrameSplit s = split_frame(dt);
        EXPECT_EQ(s.pieces, 1);
        EXPECT_EQ(s.piece, 0.f);
        EXPECT_EQ(s.skipped, 0.f);
    }
    // An endless frame plays the longest frame and skips nothing it cannot count.
    const FrameSplit s = split_frame(inf);
    EXPECT_LE(s.piece, Time::k_long_frame);
    EXPECT_NEAR(s.piece * static_cast<float>(s.pieces), Time::k_max_frame, 1e-6f);
    EXPECT_EQ(s.skipped, 0.f);
}
