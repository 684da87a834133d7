// The gameplay tables: speed ladder by level, pickup points by level, praise draws and words.
#include <gtest/gtest.h>

#include <set>

#include "game/chain/path_generator.h"
#include "platform/core/random.h"

namespace {

using PathgeneratorNS::PathGenerator;

// Expected row for one level. The tutorial flag is part of the input because it overrides the
// level.
struct LadderCase {
    int level;
    bool tutorial;
    float shift, rotate, air;
};

class SpeedLadder : public ::testing::TestWithParam<LadderCase> {};

// speed_row is static and depends on its two arguments, so the ladder is checked without building
// a scene.
TEST_P(SpeedLadder, LevelPicksItsRow) {
    const LadderCase& c = GetParam();
    const PathGenerator::SpeedRow r = PathGenerator::speed_row(c.level, c.tutorial);
    EXPECT_FLOAT_EQ(r.shift_speed, c.shift);
    EXPECT_FLOAT_EQ(r.rotate_speed, c.rotate);
    EXPECT_FLOAT_EQ(r.air_speed, c.air);
}

// Neighbouring levels pin the edges of the rows: 3 and 4, 10 and 11, 35 and 36, 375 and 376. Zero
// and negative levels share the row of level 1, and the last row has no upper end. Air speed is
// not monotonic: it falls from 5.5 to 5 between 35 and 36.
INSTANTIATE_TEST_SUITE_P(Rows, SpeedLadder,
                         ::testing::Values(LadderCase{7, true, 3, 0.8f, 3},  // the tutorial row wins over any level
                                           LadderCase{-4, false, 7, 0.5f, 4}, LadderCase{0, false, 7, 0.5f, 4},
                                           LadderCase{1, false, 7, 0.5f, 4}, LadderCase{3, false, 7, 0.5f, 4},
                                           LadderCase{4, false, 8, 0.6f, 4}, LadderCase{10, false, 8, 0.6f, 4},
                                           LadderCase{11, false, 9, 0.7f, 4}, LadderCase{20, false, 10, 0.8f, 4.5f},
                                           LadderCase{25, false, 11, 0.9f, 5}, LadderCase{35, false, 12, 1.0f, 5.5f},
                                           LadderCase{36, false, 12.5f, 1.1f, 5}, LadderCase{55, false, 13, 1.2f, 6},
                                           LadderCase{100, false, 15, 1.3f, 7}, LadderCase{145, false, 16, 1.4f, 8},
                                           LadderCase{200, false, 17, 1.5f, 9}, LadderCase{250, false, 18, 1.6f, 10},
                                           LadderCase{375, false, 18.5f, 1.7f, 11},
                                           LadderCase{376, false, 19, 1.8f, 12},
                                           LadderCase{100000, false, 19, 1.8f, 12}));

struct RewardCase {
    int level;
    int points;
    const char* text;
    int quota;  // 0: the quota stays as it is
};

// Checks the table alone; PickupPoints checks the same numbers through a real pickup.
class PickupReward : public ::testing::TestWithParam<RewardCase> {};

TEST_P(PickupReward, LevelGivesItsPointsTextAndQuota) {
    const RewardCase& c = GetParam();
    const PathGenerator::PickupReward r = PathGenerator::pickup_reward(c.level);
    EXPECT_EQ(r.points, c.points);
    // The text is a C string, so its characters are compared, not the pointers.
    EXPECT_STREQ(r.text, c.text);
    EXPECT_EQ(r.quota, c.quota);
}

// A quota of 0 in the first band means no change, which is why a pickup on level 1 leaves the
// run's 15 in place. Band edges show in the pairs 4 and 5, 14 and 15, 200 and 201. The last step
// raises the points from 30 to 45 but keeps the quota at 7.
INSTANTIATE_TEST_SUITE_P(
    Bands, PickupReward,
    ::testing::Values(RewardCase{0, 1, "+1", 0}, RewardCase{1, 1, "+1", 0}, RewardCase{4, 1, "+1", 0},
                      RewardCase{5, 2, "+2", 14}, RewardCase{14, 2, "+2", 14}, RewardCase{15, 4, "+4", 13},
                      RewardCase{44, 6, "+6", 12}, RewardCase{74, 8, "+8", 11}, RewardCase{99, 10, "+10", 10},
                      RewardCase{129, 15, "+15", 9}, RewardCase{159, 20, "+20", 8}, RewardCase{199, 30, "+30", 7},
                      // 200 lies between two bands: it keeps the lower one.
                      RewardCase{200, 30, "+30", 7}, RewardCase{201, 45, "+45", 7}, RewardCase{5000, 45, "+45", 7}));

TEST(PraiseDraw, StaysWithinOneToNMinusOneAndReachesEveryValue) {
    // A fixed seed makes the draws repeat from run to run, so the statistical checks cannot fail
    // now and then.
    eng::rng().seed(3);
    // The upper bound is exclusive: 6 draws 1 to 5, matching the five words of the marker and air
    // columns, and 7 draws 1 to 6 for the pickup column.
    for (int n : {6, 7}) {
        std::set<int> seen;
        for (int i = 0; i < 20000; ++i) {
            const int k = PathGenerator::praise_draw(n);
            ASSERT_GE(k, 1);
            ASSERT_LE(k, n - 1);
            seen.insert(k);
        }
        // With the range checked inside the loop, n - 1 distinct values means that none was left
        // out.
        EXPECT_EQ(static_cast<int>(seen.size()), n - 1) << "n = " << n;
    }
}

TEST(PraiseDraw, MiddleValuesComeUpMostOften) {
    eng::rng().seed(4);
    // Indexed by the drawn value itself; draws run from 1 to 6, so slot 0 stays at zero.
    int counts[7] = {};
    for (int i = 0; i < 30000; ++i) ++counts[PathGenerator::praise_draw(7)];
    // Only 3 is compared with the two ends, 1 and 6, so the exact shape of the distribution is
    // left open.
    EXPECT_GT(counts[3], counts[1]);
    EXPECT_GT(counts[3], counts[6]);
}

TEST(PraiseWords, ColumnsAsWritten) {
    using C = PathGenerator::PraiseColumn;
    // Word 4 is where the marker and air columns part; the number is one-based, as praise_draw
    // returns it.
    EXPECT_STREQ(PathGenerator::praise_word(C::Marker, 4), "Great!");
    EXPECT_STREQ(PathGenerator::praise_word(C::Air, 4), "More Speed!");
    EXPECT_STREQ(PathGenerator::praise_word(C::Pickup, 1), "Nice!");
    EXPECT_EQ(PathGenerator::praise_picture(C::Pickup, 1), 1);
    EXPECT_STREQ(PathGenerator::praise_word(C::Pickup, 6), "Fantastic!");
    // The picture number is not the word number: word 1 has picture 1, but word 6 has picture 4.
    EXPECT_EQ(PathGenerator::praise_picture(C::Pickup, 6), 4);
    // The marker and air columns have no sixth word.
    EXPECT_EQ(PathGenerator::praise_word(C::Marker, 6), nullptr);
    EXPECT_EQ(PathGenerator::praise_word(C::Air, 6), nullptr);
    // Zero lies below the first word and gives null, like a number past the end of a column.
    EXPECT_EQ(PathGenerator::praise_word(C::Pickup, 0), nullptr);
}

}  // namespace
