// Landing on and taking off from path pieces, obstacles and hoops.
#include "game/services/ads_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/random.h"
#include "platform/physics/sphere_collider.h"
#include "tests/game/chain/chain_fixture.h"

namespace chain_test {
namespace {

using Contacts = ChainRun;

// saved is the ground speed stored at take-off, ground the ShiftSpeed expected after the landing.
struct LandingCase {
    float saved, ground;
};
class LandingSpeed : public ChainRun, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(LandingSpeed, GroundSpeedComesBackWithASmallIncrease) {
    start();
    eng::GameObject* piece = piece_behind("fixture piece");
    // Mode 1 is the airborne state a take-off leaves. A landing turns it into 2, and it returns to
    // 0 later.
    gen()->bounceMode = 1;
    gen()->savedSpeed = GetParam().saved;
    contact_begin(piece);
    EXPECT_NEAR(gen()->ShiftSpeed, GetParam().ground, 1e-4);
    EXPECT_EQ(gen()->bounceMode, 2);
}

// The increase is 0.5 for a saved speed up to 10 and 0.13 from 10.5 on. The limit of 21 is tested
// on the saved speed, not on the result: 20.9 still rises to 21.03, while 21 stays.
INSTANTIATE_TEST_SUITE_P(Cases, LandingSpeed,
                         ::testing::Values(LandingCase{10, 10.5f}, LandingCase{10.5f, 10.63f},
                                           LandingCase{20.9f, 21.03f}, LandingCase{21, 21}, LandingCase{3, 3.5f}));

TEST_F(Contacts, LandingSetsTheGroundStateAndResetsAFullCount) {
    start();
    eng::GameObject* piece = piece_behind("fixture piece");
    gen()->bounceMode = 1;
    // One short of the full count of 15, so the landing must leave both the count and bounceSpeed
    // alone.
    gen()->CollectorPrfCnt = 14;
    gen()->bounceSpeed = 30;
    gen()->Ball_gain->set_pitch(2.4f);
    player()->Camfix = true;
    contact_begin(piece);
    EXPECT_EQ(gen()->CollectorPrfCnt, 14);
    EXPECT_FLOAT_EQ(gen()->bounceSpeed, 30);
    EXPECT_FLOAT_EQ(gen()->Ball_gain->pitch(), 1);
    EXPECT_FALSE(player()->Camfix);
    EXPECT_FLOAT_EQ(player()->right_amount, 0.24f);
    EXPECT_FLOAT_EQ(player()->left_amount, -0.24f);
    EXPECT_FLOAT_EQ(player()->TranslateSpeed, 2);
    EXPECT_FLOAT_EQ(player()->ball_player_coll->radius(), 0.6f);

    // The first landing left the mode at 2, in which a contact is not a landing, so the ball is
    // put back in the air by hand.
    gen()->bounceMode = 1;
    gen()->CollectorPrfCnt = 15;
    contact_begin(piece);
    // A full count starts again at 1, not 0: the head itself is counted.
    EXPECT_EQ(gen()->CollectorPrfCnt, 1);
    EXPECT_FLOAT_EQ(gen()->bounceSpeed, 6);
}

TEST_F(Contacts, TakeOffSpeedsUpAndAddsTheCountToBounceSpeed) {
    start();
    eng::GameObject* piece = piece_behind("fixture piece");
    gen()->ShiftSpeed = 7.5f;
    contact_end(piece);
    EXPECT_EQ(gen()->bounceMode, 1);
    EXPECT_TRUE(gen()->Bounce_bool);
    // The ground speed is stored before 22 replaces it, since the next landing works from the
    // stored value: 7.5 would come back as 8.
    EXPECT_FLOAT_EQ(gen()->savedSpeed, 7.5f);
    EXPECT_FLOAT_EQ(gen()->ShiftSpeed, 22);
    EXPECT_FLOAT_EQ(gen()->bounceSpeed, 6);  // one ball counted: the head alone
    EXPECT_FALSE(piece->active_self());
    EXPECT_TRUE(player()->Camfix);
    EXPECT_FLOAT_EQ(player()->right_amount, 0.3f);
    EXPECT_FLOAT_EQ(player()->ball_player_coll->radius(), 0.5f);
    EXPECT_FALSE(gen()->OpenTGate);

    // A second piece is needed because the take-off deactivated the first. The mode goes back to 0
    // below, as a take-off starts from the ground.
    eng::GameObject* next = piece_behind("fixture piece 2");
    gen()->bounceMode = 0;
    gen()->CollectorPrfCnt = 5;
    contact_end(next);
    // The count of 5 adds 15, three for each ball, to the 6 left by the first take-off.
    EXPECT_FLOAT_EQ(gen()->bounceSpeed, 21);
}

TEST_F(Contacts, TakeOffWithAFullChainOpensTheGate) {
    start();
    // 15 is the full count, the one that opens the gate at take-off.
    gen()->CollectorPrfCnt = 15;
    const int gate_plays = gen()->gate_audio->play_count();
    contact_end(piece_behind("fixture piece"));
    EXPECT_TRUE(gen()->OpenTGate);
    EXPECT_EQ(gen()->gate_audio->play_count(), gate_plays + 1);
    // The gate's reward comes 1 s later.
    const int score = gen()->Score_record;
    h().run_for(1.1f);
    EXPECT_EQ(gen()->Score_record, score + 15);
}

TEST_F(Contacts, NoLandingOrTakeOffWithinOneAndAHalfSecondsOfALanding) {
    start();
    eng::GameObject* piece = piece_behind("fixture piece");
    gen()->bounceMode = 1;
    gen()->savedSpeed = 7;
    contact_begin(piece);
    const float ground = gen()->ShiftSpeed;
    h().run_for(1.0f);
    // One second after the landing the mode is still 2, so neither leaving the piece nor touching
    // it again may change the speed, the mode or the piece.
    contact_end(piece);
    contact_begin(piece);
    EXPECT_EQ(gen()->bounceMode, 2);
    EXPECT_FLOAT_EQ(gen()->ShiftSpeed, ground);
    EXPECT_TRUE(piece->active_self());
    // This makes 1.6 s since the landing, just past the one and a half seconds.
    h().run_for(0.6f);
    EXPECT_EQ(gen()->bounceMode, 0);
}

TEST_F(Contacts, LeavingAPieceMidwayIsATakeOffOnlyOnceTheBallIsPastItsEnd) {
    start();
    // The ball is lifted off the middle of a piece (an obstacle sliding into it).
    eng::GameObject* piece = piece_behind("fixture piece", -10.f);
    contact_end(piece);
    EXPECT_EQ(gen()->bounceMode, 0);
    EXPECT_TRUE(piece->active_self());
    // It comes down on the piece again: nothing happened.
    contact_begin(piece);
    h().step(2);
    EXPECT_EQ(gen()->bounceMode, 0);

    // Lifted again, and the piece's end passes under it before it comes down: the take-off.
    contact_end(piece);
    h().step();
    EXPECT_EQ(gen()->bounceMode, 0);
    // No contact is reported here: the piece is only moved back until its end is behind the ball.
    // The take-off must therefore come from a check made as the frames go on, not from the contact
    // callback.
    piece->transform().set_position({0, 0, -25.2f});
    h().step(2);
    EXPECT_EQ(gen()->bounceMode, 1);
    EXPECT_FLOAT_EQ(gen()->ShiftSpeed, 22);
    EXPECT_FALSE(piece->active_self());
}

TEST_F(Contacts, EqualColourDrawsGivePathColourOneAndObstacleColourTwo) {
    start();
    // Finds a seed whose first two draws are equal, the case in which path and obstacle would
    // otherwise get the same colour index.
    uint64_t seed = 0;
    for (uint64_t s = 1; s < 1000 && !seed; ++s) {
        eng::rng().seed(s);
        if (eng::rng().range(0, 5) == eng::rng().range(0, 5)) seed = s;
    }
    ASSERT_NE(seed, 0u);
    // The search used up draws, so the generator is rewound for the take-off to repeat the equal
    // pair.
    eng::rng().seed(seed);
    contact_end(piece_behind("fixture piece"));
    EXPECT_EQ(gen()->LerpedColor_pth_cltr1, gen()->PathColor[1]);
    EXPECT_EQ(gen()->LerpedColor_obst_mat2, gen()->obstacleColor[2]);
}

TEST_F(Contacts, ObstacleEndsTheRunOnlyForTheHeadAlone) {
    start();
    start_run();
    eng::GameObject* obstacle = tagged("fixture obstacle", "Obstacle");
    grow_chain(2);
    contact_begin(obstacle);
    EXPECT_FALSE(gen()->run_over());
    EXPECT_TRUE(player()->ball_player_coll->enabled());

    // The followers are dropped directly, without a burn, so that the loss below can only come
    // from the obstacle.
    gen()->Bodies.resize(1);
    contact_begin(obstacle);
    EXPECT_TRUE(gen()->run_over());
    EXPECT_FALSE(player()->ball_player_coll->enabled());
    EXPECT_FALSE(player()->enabled());
    EXPECT_TRUE(gen()->move_loser_cam);
    // No advertisement after an obstacle.
    h().run_for(3.5f);
    // The wait of 3.5 s is longer than the 3 s after which a hoop loss asks for its interstitial.
    EXPECT_EQ(game::AdsManager::ads_alter->interstitial_requests, 0);
}

TEST_F(Contacts, HoopEndsTheRunOnceAndShowsAnInterstitialThreeSecondsLater) {
    start();
    start_run();
    h().run_for(0.2f);
    eng::GameObject* hoop = tagged("fixture hoop", "Collector");
    // Shown by hand, so that the contact has something to hide.
    gen()->watchadd->set_active(true);
    auto* lose = h().find("Lose")->get_component<eng::AudioSource>();
    const int lose_plays = lose->play_count();
    contact_begin(hoop);
    EXPECT_FALSE(gen()->watchadd->active_self());
    EXPECT_EQ(lose->play_count(), lose_plays + 1);
    EXPECT_EQ(h().pref("cur_rec"), gen()->Score_record);
    // Touching more of the track afterwards starts no second loss.
    contact_begin(hoop);
    contact_begin(tagged("fixture obstacle", "Obstacle"));
    EXPECT_EQ(lose->play_count(), lose_plays + 1);

    // The two waits stand on either side of the delay: nothing at 2.8 s, one request at 3.1 s. The
    // later contacts must not have added another.
    h().run_for(2.8f);
    EXPECT_EQ(game::AdsManager::ads_alter->interstitial_requests, 0);
    h().run_for(0.3f);
    EXPECT_EQ(game::AdsManager::ads_alter->interstitial_requests, 1);
}

}  // namespace
}  // namespace chain_test
