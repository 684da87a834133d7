// Burning balls off the chain while the head touches an obstacle.
#include "platform/audio/audio_source.h"
#include "platform/physics/sphere_collider.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "tests/game/chain/chain_fixture.h"

namespace chain_test {
namespace {

// Drives the burn through contact handlers or direct calls. Bodies includes the head, so growing
// by n leaves n + 1 balls.
class Burn : public ChainRun {
protected:
    // Keeps the obstacle touching for the given time, in frames of one physics step each.
    int touch_for(eng::GameObject* obstacle, float seconds) {
        const size_t before = gen()->Bodies.size();
        // The small slack keeps rounding in the summed float from adding a step: 0.02 s gives
        // exactly one. The loop stops early once the ball's collider is disabled, which is how a
        // lost run ends the contact.
        for (float t = 0; t < seconds - 1e-4f; t += 0.02f) {
            if (!player()->ball_player_coll->enabled()) break;
            contact_stay(obstacle);
            h().step(1, 0.02f);
        }
        return static_cast<int>(before - gen()->Bodies.size());
    }
};

TEST_F(Burn, LevelTwoBurnsOneBallPerStepAndLosesAtTheLast) {
    start(played(2));
    start_run();
    // Three followers and the head make four balls, so the third burn leaves one and must end the
    // run.
    grow_chain(3);
    eng::GameObject* obstacle = tagged("fixture obstacle", "Obstacle");
    const int explosions = gen()->ball_explotion_audio->play_count();
    EXPECT_EQ(touch_for(obstacle, 0.02f), 1);
    EXPECT_TRUE(gen()->red_head);  // the head flash is asked for
    EXPECT_EQ(touch_for(obstacle, 0.02f), 1);
    EXPECT_FALSE(gen()->run_over());
    EXPECT_EQ(touch_for(obstacle, 0.02f), 1);
    EXPECT_EQ(gen()->Bodies.size(), 1u);
    EXPECT_TRUE(gen()->run_over());
    EXPECT_EQ(gen()->end_reason(), "burned its last ball");
    EXPECT_EQ(gen()->ball_explotion_audio->play_count(), explosions + 3);
    EXPECT_FALSE(player()->ball_player_coll->enabled());
    EXPECT_TRUE(gen()->move_loser_cam);
}

TEST_F(Burn, LevelOneBurnsAtTheSlowerInterval) {
    start(played(1));
    start_run();
    // Thirty followers are far more than one second can burn, so the chain cannot run out and cut
    // the count short.
    grow_chain(30);
    const int burned = touch_for(tagged("fixture obstacle", "Obstacle"), 1.0f);
    // One burn per 0.1 s plus the step that schedules it.
    EXPECT_GE(burned, 8);
    EXPECT_LE(burned, 10);
    EXPECT_FLOAT_EQ(gen()->burn_timer, 0.1f);
}

TEST_F(Burn, BurnLowersTheCountAndWarnsFromThreeDown) {
    start(played(2));
    start_run();
    grow_chain(6);
    // The first burn takes the count from 5 to 4 and must leave the text alone; the second reaches
    // 3 and must show a warning.
    gen()->CollectorPrfCnt = 5;
    gen()->emoji_txt->set_text("untouched");
    gen()->BurnScore_ball();
    EXPECT_EQ(gen()->CollectorPrfCnt, 4);
    EXPECT_EQ(gen()->emoji_txt->text(), "untouched");
    EXPECT_TRUE(gen()->red_head);
    gen()->BurnScore_ball();
    EXPECT_EQ(gen()->CollectorPrfCnt, 3);
    const std::string warning = gen()->emoji_txt->text();
    EXPECT_TRUE(warning == "B Cool" || warning == "B careful") << warning;
    EXPECT_EQ(gen()->emoji_img->sprite, gen()->emojies[5]);
}

TEST_F(Burn, BounceSpeedFallsByOnePerBurnDownToTwenty) {
    start(played(2));
    start_run();
    grow_chain(10);
    gen()->bounceSpeed = 26;
    // Falling by one from 26 reaches 20 after six burns; the last two show that it stays there
    // instead of dropping to 18.
    for (int i = 0; i < 8; ++i) gen()->BurnScore_ball();
    EXPECT_FLOAT_EQ(gen()->bounceSpeed, 20);
}

TEST_F(Burn, LeavingTheObstacleStopsTheBurning) {
    start(played(1));
    start_run();
    grow_chain(5);
    eng::GameObject* obstacle = tagged("fixture obstacle", "Obstacle");
    // Three steps of contact leave three calls pending; the first burn cancels the others.
    for (int i = 0; i < 3; ++i) {
        contact_stay(obstacle);
        h().step(1, 0.02f);
    }
    EXPECT_EQ(gen()->Bodies.size(), 6u);
    h().run_for(0.5f, 0.02f);
    EXPECT_EQ(gen()->Bodies.size(), 5u);
    EXPECT_FALSE(gen()->is_invoking("BurnScore_ball"));
}

}  // namespace
}  // namespace chain_test
