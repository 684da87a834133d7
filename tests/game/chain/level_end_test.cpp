// The end of a run: records, the retry and level-complete screens, ad pacing, the catch volume
// and the watch-ad offer's countdown.
#include "game/chain/lose_menu_win.h"
#include "game/services/ads_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/time.h"
#include "platform/physics/sphere_collider.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_text.h"
#include "tests/game/chain/chain_fixture.h"

namespace chain_test {
namespace {

using LevelEnd = ChainRun;

TEST_F(LevelEnd, WinAddsTheRunToTheTotalOnBothScreens) {
    start(played(4, {{"bestrec", 300}}));
    start_run();
    gen()->Score_record = 120;
    gen()->Player_won();
    // bestrec is a running total, not the highest single run: 300 + 120 = 420. The level-complete
    // and retry texts must both show the sum already written.
    EXPECT_EQ(h().pref("bestrec"), 420);
    EXPECT_EQ(h().pref("cur_rec"), 120);
    EXPECT_EQ(gen()->Compelet_best_rec->text(), "Total: 420");
    EXPECT_EQ(gen()->retry_best_reco_txt->text(), "Total: 420");
    EXPECT_EQ(gen()->retry_current_reco_txt->text(), "120");
    EXPECT_TRUE(gen()->won());
}

TEST_F(LevelEnd, LostRunShowsTheTotalBeforeTheRun) {
    start(played(4, {{"bestrec", 300}}));
    start_run();
    gen()->Score_record = 40;
    contact_begin(tagged("fixture hoop", "Collector"));
    // A loss does not add the run to the total: 300 stays, and the 40 is kept only in cur_rec.
    EXPECT_EQ(gen()->retry_best_reco_txt->text(), "Total: 300");
    EXPECT_EQ(gen()->retry_current_reco_txt->text(), "40");
    EXPECT_EQ(h().pref("cur_rec"), 40);
    EXPECT_EQ(h().pref("bestrec"), 300);
    auto* retry = gen()->Retry_menu->get_component<eng::UiGroup>();
    // Read straight after the contact with no frame between, so the retry menu has to be shown by
    // the contact itself.
    EXPECT_FLOAT_EQ(retry->alpha, 1);
    EXPECT_TRUE(retry->blocks_raycasts);
    h().step();
    EXPECT_EQ(h().find("Speed_lines"), nullptr);
}

// A run that beats the total it started with is a new best, cheered (not "OH! NO").
TEST_F(LevelEnd, NewBestOnlyWhenTheRunBeatsTheTotalReadAtTheStart) {
    // The comparison is strict: 5 only equals the stored total and is no new best, 6 beats it.
    for (int score : {5, 6}) {
        start(played(2, {{"bestrec", 5}}));
        start_run();
        gen()->Score_record = score;
        // A placeholder, so that a text left from earlier cannot pass for the result of this loss.
        gen()->emoji_txt->set_text("-");
        contact_begin(tagged("fixture hoop", "Collector"));
        EXPECT_EQ(gen()->emoji_txt->text() == "NEW BEST!", score > 5) << score;
    }
}

TEST_F(LevelEnd, EveryFourthWinShowsOneInterstitialAcrossRestarts) {
    std::map<std::string, int> store = played(1);
    std::vector<int> requests;
    for (int win = 1; win <= 8; ++win) {
        start(store);
        start_run();
        gen()->Player_won();
        // At 60 frames a second this is about 1.53 s, just past the delay.
        h().step(92);  // the ad comes 1.5 s after the win
        requests.push_back(game::AdsManager::ads_alter->interstitial_requests);
        // Only the ad counter is carried into the next start; the rest of the store is made
        // afresh. The rhythm of four therefore has to survive through the preference alone.
        store = played(1, {{"ShowInterstitialAd", h().pref("ShowInterstitialAd")}});
        // The counter runs 1, 2, 3 and goes back to 0 on the fourth win, when the ad is shown.
        EXPECT_EQ(h().pref("ShowInterstitialAd"), win % 4) << "win " << win;
    }
    // The request count starts from 0 at each start, so the eighth win gives 1 and not 2.
    EXPECT_EQ(requests, (std::vector<int>{0, 0, 0, 1, 0, 0, 0, 1}));
}

TEST_F(LevelEnd, WinReloadsTheSceneFourSecondsLaterWithTheContinueButtonUsableAtTwo) {
    start(played(1));
    start_run();
    gen()->Player_won();
    // Kept only to compare addresses. After the reload the component it pointed to is gone, so it
    // must not be dereferenced.
    PathGenerator* first = gen();
    h().run_for(2.1f);
    auto* restart = h().find("restart_Game")->get_component<eng::UiGroup>();
    EXPECT_TRUE(restart->interactable);
    EXPECT_TRUE(restart->blocks_raycasts);
    // Just past 2 s the button is usable, but the scene must still be the old one.
    EXPECT_EQ(gen(), first);
    // 4.1 s after the win in all, past the reload at 4 s.
    h().run_for(2.0f);
    // A fresh component of the reloaded scene (it may reuse the old one's memory).
    EXPECT_FALSE(gen()->run_over()) << gen()->end_reason() << " " << (gen() == first);
    EXPECT_NE(gen()->Bodies.size(), 0u);
    (void)first;
}

TEST_F(LevelEnd, CatchVolumeAfterTheFinishOnlyHidesTheHead) {
    start(played(1));
    start_run();
    gen()->LevelFinished = true;
    auto* lose = h().find("Lose")->get_component<eng::AudioSource>();
    const int plays = lose->play_count();
    auto* volume = h().find("Lose_menu_win")->get_component<Lose_menu_win>();
    // The callback is called directly, so the test does not depend on the ball really falling into
    // the volume.
    volume->on_trigger_enter(player()->ball_player_coll);
    EXPECT_FALSE(head()->get_component<eng::Renderer>()->enabled());
    EXPECT_FALSE(player()->enabled());
    // The run was already finished, so the retry menu, the losing sound and the camera slide must
    // all stay off.
    EXPECT_FLOAT_EQ(gen()->Retry_menu->get_component<eng::UiGroup>()->alpha, 0);
    EXPECT_EQ(lose->play_count(), plays);
    EXPECT_FALSE(gen()->move_loser_cam);
}

TEST_F(LevelEnd, CatchVolumeBeforeTheFinishLosesTheRun) {
    start(played(1, {{"bestrec", 9}}));
    start_run();
    gen()->Score_record = 3;
    auto* volume = h().find("Lose_menu_win")->get_component<Lose_menu_win>();
    volume->on_trigger_enter(player()->ball_player_coll);
    EXPECT_TRUE(gen()->run_over());
    EXPECT_EQ(gen()->end_reason(), "fell off the track");
    EXPECT_FLOAT_EQ(gen()->Retry_menu->get_component<eng::UiGroup>()->alpha, 1);
    EXPECT_EQ(h().pref("cur_rec"), 3);
    EXPECT_EQ(gen()->retry_best_reco_txt->text(), "Total: 9");
    // The ball's collider is checked a little later than the rest, as the loss leaves it some time
    // to be switched off.
    h().run_for(0.35f);
    EXPECT_FALSE(player()->ball_player_coll->enabled());
}

TEST_F(LevelEnd, LossCameraSlidesAsideForTwoSeconds) {
    start(played(1));
    start_run();
    gen()->Main_camera_to_right = eng::Camera::main();
    ASSERT_NE(gen()->Main_camera_to_right, nullptr);
    contact_begin(tagged("fixture hoop", "Collector"));
    const eng::Vec3 before = gen()->Main_camera_to_right->transform().position();
    h().run_for(1.0f);
    const eng::Vec3 mid = gen()->Main_camera_to_right->transform().position();
    // The slide goes 2.5 a second to the side and 5 a second backwards; the tolerances allow for a
    // frame more or less.
    EXPECT_NEAR(mid.x - before.x, 2.5f, 0.2f);
    EXPECT_NEAR(before.z - mid.z, 5.f, 0.4f);
    // 2.5 s after the loss in all, so the two seconds of sliding are over. The half second that
    // follows shows that the camera really rests.
    h().run_for(1.5f);
    EXPECT_FALSE(gen()->move_loser_cam);
    const eng::Vec3 after = gen()->Main_camera_to_right->transform().position();
    h().run_for(0.5f);
    EXPECT_EQ(gen()->Main_camera_to_right->transform().position(), after);
}

class Offer : public ChainRun {
protected:
    // The run is not started, so that the track stays still and only the contacts made here
    // count down.
    void start_with_offer() {
        start(played(1), 1, false);
        // Set before the first frame, so that the request goes to the local machine. The offer
        // needs the request only to complete, not to succeed.
        gen()->connectivity_url = "http://127.0.0.1:9/";
        h().step();
        ASSERT_TRUE(step_until_offer());
    }
    // The offer's second child carries the number shown to the player.
    std::string count_text() { return gen()->watchadd->child(1)->get_component<eng::UiText>()->text(); }
};

TEST_F(Offer, OneObstacleContactHidesTheOfferAboutEightRealSecondsLater) {
    start_with_offer();
    // With followers in the chain an obstacle contact does not end the run, so only the countdown
    // is at work.
    grow_chain(3);
    // Game time runs at half speed: the countdown goes by the real clock.
    eng::time().set_time_scale(0.5f);
    contact_begin(tagged("fixture obstacle", "Obstacle"));
    EXPECT_EQ(count_text(), "8");
    h().run_for(3.0f);  // 6 real seconds
    EXPECT_TRUE(gen()->watchadd->active_self());
    // 8 less 6 real seconds leaves 2, or 3 if the last tick has not come yet. Counting in game
    // time would leave about 5.
    EXPECT_GE(gen()->NumAddToShow, 2);
    EXPECT_LE(gen()->NumAddToShow, 3);
    EXPECT_EQ(count_text(), std::to_string(gen()->NumAddToShow));
    // 4.1 game seconds are 8.2 real ones, just past the end of the count.
    h().run_for(1.1f);
    EXPECT_FALSE(gen()->watchadd->active_self());
    // The clock is shared, so the half speed would otherwise carry over into later tests.
    eng::time().set_time_scale(1);
}

TEST_F(Offer, TwoContactsASecondApartCountDownTwiceAsFast) {
    start_with_offer();
    grow_chain(3);
    eng::GameObject* obstacle = tagged("fixture obstacle", "Obstacle");
    contact_begin(obstacle);
    h().run_for(1.0f);
    // The second contact starts a countdown of its own beside the first, and both lower the same
    // NumAddToShow.
    contact_begin(obstacle);
    // 8 - 1 after the first second, then two a second: about 4 s more.
    h().run_for(3.0f);
    // 4 s after the first contact, that countdown has taken up to 4 and the other up to 3, so at
    // least 1 is left.
    EXPECT_TRUE(gen()->watchadd->active_self());
    h().run_for(1.2f);
    EXPECT_FALSE(gen()->watchadd->active_self());
    // Not tested for exactly 0: with 1 left, both countdowns can still take one each and end at
    // -1.
    EXPECT_LE(gen()->NumAddToShow, 0);
}

}  // namespace
}  // namespace chain_test
