/*
 * Drives the ad service in fixed steps of a sixtieth of a second, with no scene, and checks
 * loading, showing, closing and rewards by the clock. Initialisation has to finish before the load
 * delays begin to count, so a placement is ready at the sum of the two. Showing uses up the loaded
 * ad and, if the pause option is on, holds the shared time scale at zero until the ad goes. That
 * state is global, so each test starts from a reset run state.
 */
#include "platform/services/desktop_ads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/run_state.h"
#include "platform/core/time.h"

using namespace eng;

namespace {

AdsConfig test_config(bool with_banner = true) {
    AdsConfig c;
    c.init_delay = 0.5f;
    if (with_banner) c.placements.push_back({"Banner Ad", AdKind::Banner, 1.f, 0, true, 80});
    c.placements.push_back({"Interstitial Ad", AdKind::Interstitial, 2.f, 3.f});
    c.placements.push_back({"Rewarded Ad", AdKind::Rewarded, 3.f, 4.f});
    return c;
}

// Headless: no scene to draw in, the logic alone.
struct DesktopAdsTest : ::testing::Test {
    DesktopAds ads{test_config()};
    AdPlacementHandle banner, interstitial, rewarded;

    void SetUp() override {
        run_state().reset();
        banner = ads.find_placement("Banner Ad", AdKind::Banner);
        interstitial = ads.find_placement("Interstitial Ad", AdKind::Interstitial);
        rewarded = ads.find_placement("Rewarded Ad", AdKind::Rewarded);
    }
    void TearDown() override { run_state().reset(); }
    // The 1e-4 s of slack absorbs rounding in the summed steps, which could otherwise add a frame:
    // run(0.3f) gives 18 updates. A partial last step is still a whole update, so the time may
    // overshoot by up to one frame.
    void run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 1.f / 60) ads.update(1.f / 60);
    }
    // Starts the service the way the game does before its first frame.
    void start_up() {
        ads.set_pause_app_during_fullscreen(true);
        ads.initialize(nullptr);
        ads.load(banner);
    }
};

}  // namespace

TEST_F(DesktopAdsTest, PlacementsAreFoundByNameAndKindTogether) {
    EXPECT_TRUE(banner);
    EXPECT_TRUE(interstitial);
    EXPECT_TRUE(rewarded);
    EXPECT_FALSE(interstitial == rewarded);
    EXPECT_FALSE(ads.find_placement("Banner Ad", AdKind::Interstitial));
    EXPECT_FALSE(ads.find_placement("banner ad", AdKind::Banner));
    EXPECT_FALSE(ads.find_placement("", AdKind::Rewarded));
}

TEST_F(DesktopAdsTest, EmptyHandlesDoNothing) {
    AdPlacementHandle none;
    ads.load(none);
    ads.show_if_loaded(none);
    EXPECT_FALSE(ads.is_loaded(none));
    EXPECT_FALSE(ads.banner_view(none));
    EXPECT_FALSE(ads.banner_view(interstitial)) << "only banners have a view";
    ads.show_banner({});
    ads.hide_banner({});
    // Handle 99 is not empty but names no placement; it has to be ignored just like an empty one.
    ads.show_if_loaded(AdPlacementHandle{99});
    EXPECT_FALSE(ads.showing());
}

TEST_F(DesktopAdsTest, InitialisationCompletesLaterAndEveryCallbackRunsOnce) {
    std::vector<std::string> seen;
    ads.initialize([&](const AdsInitStatus& s) { seen.push_back("first " + std::to_string(s.ready)); });
    EXPECT_TRUE(seen.empty()) << "never inside initialize";
    run(0.3f);
    EXPECT_TRUE(seen.empty());
    run(0.3f);
    EXPECT_EQ(seen, std::vector<std::string>{"first 1"});
    EXPECT_TRUE(ads.initialized());

    // Every scene load initialises again: the callback comes at the next update.
    ads.initialize([&](const AdsInitStatus&) { seen.push_back("second"); });
    EXPECT_EQ(seen.size(), 1u);
    ads.update(1.f / 60);
    EXPECT_EQ(seen, (std::vector<std::string>{"first 1", "second"}));
    run(1.f);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(DesktopAdsTest, FullScreenPlacementsLoadByThemselvesOnlyAfterInitialisation) {
    run(5.f);
    EXPECT_FALSE(ads.is_loaded(interstitial)) << "nothing loads before initialize";
    start_up();
    ads.show_if_loaded(interstitial);  // right after the scene loaded: nothing
    EXPECT_FALSE(ads.showing());
    EXPECT_EQ(ads.show_count(interstitial), 0);
    EXPECT_EQ(time().time_scale(), 1.f);
    // The wait counts from initialize, not from the five idle seconds before it: 2.4 s is short of
    // the interstitial's 2.5 s, 2.6 s is past it, and 3.6 s is past the rewarded ad's 3.5 s.
    run(0.5f + 1.9f);
    EXPECT_FALSE(ads.is_loaded(interstitial));
    run(0.2f);
    EXPECT_TRUE(ads.is_loaded(interstitial));
    EXPECT_FALSE(ads.is_loaded(rewarded));
    run(1.f);
    EXPECT_TRUE(ads.is_loaded(rewarded));
    EXPECT_EQ(ads.load_requests(interstitial), 0) << "the game never asked";
}

TEST_F(DesktopAdsTest, ShowingPausesTheGameUntilClosedAfterTheCountdown) {
    std::vector<bool> hook;
    ads.set_pause_hook([&](bool p) { hook.push_back(p); });
    start_up();
    run(3.f);
    // A scale other than 1 tells restoring the earlier value apart from going back to the default.
    time().set_time_scale(0.5f);
    ads.show_if_loaded(interstitial);
    ASSERT_EQ(ads.showing(), interstitial);
    EXPECT_EQ(time().time_scale(), 0.f);
    EXPECT_FALSE(ads.is_loaded(interstitial)) << "a shown ad is used up";

    // The countdown runs on the seconds given to update, so it goes on although the game's time
    // scale is zero. 2.9 s is short of the 3 s countdown, and 3.1 s is past it.
    run(2.9f);
    EXPECT_FALSE(ads.can_close());
    EXPECT_FALSE(ads.close_fullscreen());
    EXPECT_TRUE(ads.showing()) << "nobody closes it but the player";
    ads.show_if_loaded(rewarded);
    EXPECT_EQ(ads.showing(), interstitial) << "one at a time";
    run(0.2f);
    EXPECT_TRUE(ads.can_close());
    run(10.f);
    EXPECT_TRUE(ads.showing());
    EXPECT_TRUE(ads.close_fullscreen());
    EXPECT_FALSE(ads.showing());
    EXPECT_EQ(time().time_scale(), 0.5f) << "the time scale from before the ad";
    EXPECT_EQ(hook, (std::vector<bool>{true, false}));

    // It fetches the next one by itself.
    EXPECT_FALSE(ads.is_loaded(interstitial));
    run(2.1f);
    EXPECT_TRUE(ads.is_loaded(interstitial));
    ads.show_if_loaded(interstitial);
    EXPECT_EQ(ads.show_count(interstitial), 2);
    ads.set_pause_hook(nullptr);  // hook dies with this test; the fixture's service outlives it
}

TEST_F(DesktopAdsTest, WithoutThePauseOptionTheGameRunsOn) {
    ads.initialize(nullptr);
    run(4.f);
    ads.show_if_loaded(rewarded);
    ASSERT_EQ(ads.showing(), rewarded);
    EXPECT_EQ(time().time_scale(), 1.f);
}

TEST_F(DesktopAdsTest, AutoCloseEndsTheAdWithItsCountdown) {
    ads.set_auto_close(true);
    start_up();
    run(4.f);
    ads.show_if_loaded(rewarded);
    ASSERT_TRUE(ads.showing());
    run(3.9f);
    EXPECT_TRUE(ads.showing());
    run(0.2f);
    EXPECT_FALSE(ads.showing());
    EXPECT_EQ(time().time_scale(), 1.f);
}

TEST_F(DesktopAdsTest, AutoCloseCanLingerWithTheCloseControlAvailable) {
    ads.set_auto_close(true, 1.f);
    start_up();
    run(4.f);
    ads.show_if_loaded(rewarded);
    // The second argument of set_auto_close adds one second after the 4 s countdown: at 4.1 s the
    // ad can be closed by hand, at 4.9 s it is still up, and at 5.1 s it is gone.
    run(4.1f);
    EXPECT_TRUE(ads.can_close()) << "the countdown is over and the close control shows";
    run(0.8f);
    EXPECT_TRUE(ads.showing());
    run(0.2f);
    EXPECT_FALSE(ads.showing());
    EXPECT_EQ(time().time_scale(), 1.f);
}

TEST_F(DesktopAdsTest, TheBannerShowsWhenLoadedAndFollowsShowAndHide) {
    start_up();
    BannerViewHandle view = ads.banner_view(banner);
    ASSERT_TRUE(view);
    EXPECT_FALSE(ads.banner_visible(view));
    run(0.5f + 1.1f);
    EXPECT_TRUE(ads.banner_visible(view)) << "a freshly loaded banner shows";
    ads.hide_banner(view);
    EXPECT_FALSE(ads.banner_visible(view));
    ads.show_banner(view);
    EXPECT_TRUE(ads.banner_visible(view));
}

TEST_F(DesktopAdsTest, EachSceneLoadRequestsTheBannerOnceAndAnEarlyHideIsKept) {
    for (int load = 0; load < 3; ++load) {
        start_up();
        run(0.1f);
    }
    EXPECT_EQ(ads.load_requests(banner), 3);
    BannerViewHandle view = ads.banner_view(banner);
    ads.hide_banner(view);  // asked before the load has finished
    // This passes the moment when the banner would load and show by itself, so the earlier hide
    // has to outlast the load.
    run(3.f);
    EXPECT_FALSE(ads.banner_visible(view));
}

TEST(DesktopAds, WithTheBannerMissingTheFullScreenPlacementsStillWork) {
    run_state().reset();
    DesktopAds ads{test_config(false)};
    EXPECT_FALSE(ads.find_placement("Banner Ad", AdKind::Banner));
    ads.initialize(nullptr);
    for (int i = 0; i < 300; ++i) ads.update(1.f / 60);
    auto inter = ads.find_placement("Interstitial Ad", AdKind::Interstitial);
    ads.show_if_loaded(inter);
    EXPECT_EQ(ads.showing(), inter);
}

TEST(DesktopAds, DestroyingItWhileAnAdShowsGivesTheGameItsTimeBack) {
    run_state().reset();
    {
        // The inner scope ends with the ad still up, so the destructor has to restore the time
        // scale without any call to close_fullscreen.
        DesktopAds ads{test_config()};
        ads.set_pause_app_during_fullscreen(true);
        ads.initialize(nullptr);
        for (int i = 0; i < 300; ++i) ads.update(1.f / 60);
        ads.show_if_loaded(ads.find_placement("Interstitial Ad", AdKind::Interstitial));
        ASSERT_EQ(time().time_scale(), 0.f);
    }
    EXPECT_EQ(time().time_scale(), 1.f);
}

namespace {

TEST_F(DesktopAdsTest, ARewardedAdGrantsItsRewardOnceWhenWatchedToTheEnd) {
    start_up();
    int granted = 0;
    auto count = [&](const AdReward&) { ++granted; };
    // The callback of a refused show must be dropped, not kept for later: the 4 s wait below loads
    // the ad, and granted is still 0 when it is checked.
    ads.show_rewarded(rewarded, count);
    EXPECT_FALSE(ads.showing()) << "not loaded yet: nothing shows";
    run(4.f);
    ASSERT_TRUE(ads.is_loaded(rewarded));
    ads.show_rewarded(interstitial, count);
    EXPECT_FALSE(ads.showing()) << "only a rewarded placement rewards";
    ads.show_rewarded(rewarded, count);
    ASSERT_EQ(ads.showing(), rewarded);
    run(3.9f);
    EXPECT_EQ(granted, 0) << "not before the end";
    // The reward comes when the 4 s countdown ends, before the ad is closed. Closing it afterwards
    // must not grant a second one.
    run(0.2f);
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(ads.rewards_granted(), 1);
    EXPECT_TRUE(ads.close_fullscreen());
    // Five seconds also cover the 3 s load delay, so the next rewarded ad is ready for the plain
    // showing.
    run(5.f);
    EXPECT_EQ(granted, 1);

    // A plain showing of the next one grants nothing.
    ads.show_if_loaded(rewarded);
    ASSERT_TRUE(ads.showing());
    run(4.1f);
    EXPECT_EQ(granted, 1);
}

TEST(DesktopAdsReward, AnAdCutShortGrantsNothing) {
    run_state().reset();
    // Declared outside the inner scope because the callback holds a reference to it and it is read
    // after the service has gone.
    int granted = 0;
    {
        DesktopAds ads{test_config()};
        ads.initialize(nullptr);
        for (int i = 0; i < 60 * 4; ++i) ads.update(1.f / 60);
        ads.show_rewarded(ads.find_placement("Rewarded Ad", AdKind::Rewarded), [&](const AdReward&) { ++granted; });
        ASSERT_TRUE(ads.showing());
        for (int i = 0; i < 60; ++i) ads.update(1.f / 60);
    }  // the service goes with the ad on screen
    EXPECT_EQ(granted, 0);
    run_state().reset();
}

}  // namespace
