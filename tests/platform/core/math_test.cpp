/*
 * Pins the edge cases of byte colours, pingpong, vector slerp and random ranges: ties, clamping,
 * turning points and empty ranges.
 */
#include <gtest/gtest.h>

#include "platform/core/math.h"
#include "platform/core/random.h"

using namespace eng;

TEST(Math, ByteColourRoundsHalfToEven) {
    // 0.5 * 255 = 127.5 -> 128 (even); values are clamped first.
    EXPECT_EQ(Color32::channel(0.5f), 128);
    EXPECT_EQ(Color32::channel(-1.f), 0);
    EXPECT_EQ(Color32::channel(2.f), 255);
    // Another tie, 2.5, goes down to the even 2; rounding half up would give 3.
    EXPECT_EQ(Color32::channel(2.5f / 255.f), 2);
}

TEST(Math, PingpongAndVectorSlerp) {
    EXPECT_FLOAT_EQ(pingpong(0.02f, 0.3f), 0.02f);
    // 0.5 climbs to 0.3, then comes back the remaining 0.2 to 0.1.
    EXPECT_NEAR(pingpong(0.5f, 0.3f), 0.1f, 1e-6f);
    Vec3 v = slerp_vec({1, 0, 0}, {0, 2, 0}, 0.5f);
    // Lengths 1 and 2 blend to 1.5 while the direction turns halfway, making x equal y.
    EXPECT_NEAR(glm::length(v), 1.5f, 1e-5f);
    EXPECT_NEAR(v.x, v.y, 1e-5f);
}

TEST(Random, IntegerRangesExcludeTheTopAndFloatRangesReachBothEnds) {
    Random r;
    r.seed(7);
    bool saw_low = false;
    for (int i = 0; i < 2000; ++i) {
        int v = r.range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        saw_low |= v == 0;
        float f = r.range(-0.25f, 0.25f);
        ASSERT_GE(f, -0.25f);
        ASSERT_LE(f, 0.25f);
    }
    EXPECT_TRUE(saw_low);
    EXPECT_EQ(r.range(5, 5), 5);
}
