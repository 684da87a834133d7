// The two values of the obstacle table that matter: 9 gives the class's smallest size whatever
// size index was drawn, 3 keeps the side of the previous obstacle. A second builder is made
// with a table of one value only, below the level's own track.
#include <gtest/gtest.h>

#include <set>

#include "tests/game/level/track_probe.h"
#include "tests/support/game_harness.h"

using namespace track_test;
using PathMakerDll::pathmaker;

namespace {

class ObstacleTable : public ::testing::Test {
protected:
    void SetUp() override {
        h_ = std::make_unique<test::GameHarness>(11, progress(1, 25));
        ASSERT_TRUE(h_->started()) << h_->error();
        level_ = pathmaker::pathmaker_alter;
    }
    void TearDown() override { pathmaker::pathmaker_alter = level_; }

    // Builds a second track 500 below the first with every draw of the table giving `value`.
    pathmaker& build_with(int value) {
        eng::GameObject* o = h_->scene().create_object("test builder");
        o->set_active(false);
        auto* b = o->add_component<pathmaker>();
        b->PrefabPath = level_->PrefabPath;
        b->PrefabObstacle = level_->PrefabObstacle;
        b->collector = level_->collector;
        b->Install_Ball = level_->Install_Ball;
        b->ball_color = level_->ball_color;
        b->_yDirection = -500;
        b->rnd_xpos_maker.fill(value);
        o->set_active(true);
        return *b;
    }
    std::unique_ptr<test::GameHarness> h_;
    pathmaker* level_ = nullptr;
};

TEST_F(ObstacleTable, ADrawOfNineAlwaysGivesTheSmallestSize) {
    pathmaker& b = build_with(9);
    ASSERT_GE(b._path.size(), 4u);
    for (eng::GameObject* piece : b._path) {
        const float len = piece->transform().local_scale().z;
        const float smallest = len == 40 ? 0.05f : len == 50 ? 0.04f : 0.03f;
        auto obst = obstacles_of(piece);
        for (size_t j = 0; j < obst.size(); ++j) {
            EXPECT_EQ(obst[j]->transform().local_scale().z, smallest) << piece->name() << " " << j;
            if (j > 0) {  // and they alternate
                EXPECT_EQ(obst[j]->transform().local_position().x, -obst[j - 1]->transform().local_position().x);
            }
        }
    }
}

TEST_F(ObstacleTable, ADrawOfThreeKeepsTheSideSoTheWholeLevelStaysOnTheFirstSide) {
    pathmaker& b = build_with(3);
    const float first_side = b._valOfXPoint == 0 ? -0.3f : 0.3f;
    for (eng::GameObject* o : b._obstacle) EXPECT_EQ(o->transform().local_position().x, first_side);
    EXPECT_EQ(b._xPoint, first_side) << "and the head ball starts on that side";
    // Sizes are drawn as usual: more than one occurs.
    std::set<float> sizes;
    for (eng::GameObject* o : b._obstacle) sizes.insert(o->transform().local_scale().z);
    EXPECT_GT(sizes.size(), 1u);
}

}  // namespace
