// The built-in player: it plays a level headless to its end, through taps and control presses
// only, and the planner it steers by keeps the ball off obstacles and over pickups.
#include <algorithm>
#include <vector>

#include "game/chain/auto_player.h"
#include "tests/game/chain/chain_fixture.h"

namespace chain_test {
namespace {

// A ball steered by the plan, frame by frame, toward things coming down the track.
struct Lane {
    float x0, x1, z0, z1;
    bool pickup;
};
struct SteerResult {
    bool hit = false;
    int taken = 0;
};
SteerResult steer_through(std::vector<Lane> lanes, float x, int heading) {
    constexpr float k_speed = 7, k_lateral = 2.5f, k_bound = 0.24f, k_head_z = -19.9f, k_r = 0.075f, dt = 1.f / 60;
    SteerResult out;
    std::vector<bool> taken(lanes.size(), false);
    for (int f = 0; f < 240; ++f) {
        game::SteerPlan plan(k_bound, 1.2f, 2.f / 60.f);
        for (const Lane& l : lanes) plan.add_box(l.x0, l.x1, l.z0, l.z1, l.pickup, k_head_z, k_r, k_speed);
        if (plan.tap_now(x, heading, k_lateral)) heading = -heading;
        x = std::clamp(x + heading * k_lateral * dt, -k_bound, k_bound);
        for (size_t i = 0; i < lanes.size(); ++i) {
            Lane& l = lanes[i];
            l.z0 -= k_speed * dt;
            l.z1 -= k_speed * dt;
            const bool across = x + k_r > l.x0 && x - k_r < l.x1;
            const bool along = k_head_z + k_r > l.z0 && k_head_z - k_r < l.z1;
            if (across && along) {
                if (l.pickup && !taken[i]) taken[i] = true, ++out.taken;
                if (!l.pickup) out.hit = true;
            }
        }
    }
    return out;
}

TEST(SteerPlan, WeavesBetweenObstaclesOnAlternateSides) {
    std::vector<Lane> lanes;
    for (int i = 0; i < 6; ++i) {
        const float z = -19.9f + 2.f + 3.4f * i;
        const bool right = i % 2 == 0;
        lanes.push_back({right ? 0.125f : -0.475f, right ? 0.475f : -0.125f, z, z + 2.f, false});
    }
    EXPECT_FALSE(steer_through(lanes, 0.24f, 1).hit);
    EXPECT_FALSE(steer_through(lanes, -0.24f, -1).hit);
}

TEST(SteerPlan, TakesPickupsOnTheWayWithoutHittingAnything) {
    std::vector<Lane> lanes = {
        {0.125f, 0.475f, -16.f, -14.f, false},  // right side blocked
        {-0.26f, -0.2f, -15.f, -14.96f, true},  // a pickup on the free side
        {0.16f, 0.22f, -11.f, -10.96f, true},   // then one on the right, past the obstacle
    };
    const SteerResult r = steer_through(lanes, 0.24f, 1);
    EXPECT_FALSE(r.hit);
    EXPECT_EQ(r.taken, 2);
}

using Autoplay = ChainRun;

TEST_F(Autoplay, PlaysALevelToItsEnd) {
    h_.reset();
    h_ = std::make_unique<test::GameHarness>(7, played(1), true);
    ASSERT_TRUE(h_->started()) << h_->error();
    for (int i = 0; i < 120 * 60 && !gen()->run_over(); ++i) h().step();
    ASSERT_TRUE(gen()->run_over());
    EXPECT_TRUE(gen()->won()) << gen()->end_reason();
    EXPECT_GT(gen()->Score_record, 15);
    EXPECT_EQ(h().pref("cur_lvl_txt"), 2);
}

TEST_F(Autoplay, RetriesAfterALoss) {
    h_.reset();
    h_ = std::make_unique<test::GameHarness>(3, played(1), true);
    ASSERT_TRUE(h_->started()) << h_->error();
    h().run_for(2.f);
    // Lose the run at a hoop: the player has to find the retry control on its own.
    contact_begin(tagged("fixture hoop", "Collector"));
    PathGenerator* lost = gen();
    ASSERT_TRUE(lost->run_over());
    h().run_for(2.5f);
    EXPECT_FALSE(gen()->run_over());
    EXPECT_EQ(h().pref("cur_lvl_txt"), 1);
}

}  // namespace
}  // namespace chain_test
