// The advertising manager against the desktop advertising service, in the real scene.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "tests/game/services/services_fixture.h"

namespace services_test {
namespace {

// Runs the game's advertising manager in the harness scene and checks it through what the desktop
// service counts, which ads are showing, the log and the time scale. The service initialises and
// loads over time, so a test must advance frames before it can expect an ad. Scene reloads replace
// the manager while the service and its counters carry on. Two tests put another service, or none,
// in place and reload so that a new manager starts against it; they hand the engine's service back
// at the end.
constexpr const char* k_init_line = "The advertising service has been initialised";

using AdsManagerRun = ServicesRun;

// The first frame is held back so that the state before the manager's start can be read: pausing
// under full-screen ads is off until that frame switches it on. The manager itself requests just
// the banner; the two full-screen placements are looked up without a load request.
TEST_F(AdsManagerRun, StartUpRegistersTheInstanceLooksUpThePlacementsAndLoadsOnlyTheBanner) {
    start({}, false);
    EXPECT_FALSE(ads().pause_during_fullscreen());
    h().step();
    ASSERT_NE(manager(), nullptr);
    EXPECT_EQ(manager(), h().find("AdsManager")->get_component<game::AdsManager>());
    EXPECT_TRUE(ads().pause_during_fullscreen());
    ASSERT_TRUE(manager()->bannerAd && manager()->bannerView);
    ASSERT_TRUE(manager()->interstitialAd && manager()->rewardedAd);
    EXPECT_EQ(manager()->bannerAd, ads().find_placement("Banner Ad", eng::AdKind::Banner));
    EXPECT_EQ(manager()->interstitialAd, ads().find_placement("Interstitial Ad", eng::AdKind::Interstitial));
    EXPECT_EQ(manager()->rewardedAd, ads().find_placement("Rewarded Ad", eng::AdKind::Rewarded));
    EXPECT_EQ(ads().load_requests(manager()->bannerAd), 1);
    EXPECT_EQ(ads().load_requests(manager()->interstitialAd), 0);
    EXPECT_EQ(ads().load_requests(manager()->rewardedAd), 0);

    // Initialisation completes later and writes its one line.
    EXPECT_EQ(logged(k_init_line), 0);
    h().run_for(1.f);
    EXPECT_EQ(logged(k_init_line), 1);
}

// A call that comes too early is dropped, not queued: no show is counted, no line is logged and
// game time keeps running.
TEST_F(AdsManagerRun, AFullScreenAdBeforeItHasLoadedShowsNothingAndWritesNothing) {
    start();
    const size_t lines = h().log().size();
    manager()->ShowInterstitialAd();
    manager()->showRewardedAd();
    EXPECT_FALSE(ads().showing());
    EXPECT_EQ(ads().show_count(manager()->interstitialAd), 0);
    EXPECT_EQ(ads().show_count(manager()->rewardedAd), 0);
    EXPECT_EQ(h().log().size(), lines);
    EXPECT_EQ(eng::time().time_scale(), 1.f);

    // Once the service has loaded it by itself, the same call shows it and pauses the game.
    h().run_for(4.f);
    ASSERT_TRUE(ads().is_loaded(manager()->interstitialAd));
    manager()->ShowInterstitialAd();
    EXPECT_EQ(ads().showing(), manager()->interstitialAd);
    EXPECT_EQ(eng::time().time_scale(), 0.f);
    // Both calls are counted, including the early one that showed nothing.
    EXPECT_EQ(manager()->interstitial_requests, 2);
}

TEST_F(AdsManagerRun, BannerLinesAreWrittenAfterTheViewHasChanged) {
    start();
    h().run_for(2.5f);  // initialised and the banner loaded
    const eng::BannerViewHandle view = manager()->bannerView;
    ASSERT_TRUE(ads().banner_visible(view)) << "a freshly loaded banner shows";

    std::vector<std::pair<std::string, bool>> seen;  // each line with the banner's state as it was written
    // The sink reads the banner's visibility at the moment each line is written, which proves the
    // order: the view changes first, then the line follows. It captures locals by reference, so it
    // is removed before they go out of scope.
    eng::set_log_sink([&](std::string_view line) { seen.emplace_back(line, ads().banner_visible(view)); });
    manager()->HideBanner();
    manager()->ShowBanner();
    eng::set_log_sink(nullptr);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{"Hide The Banner", false}, {"Show The Banner", true}}));
}

// A new manager could be placed at the old one's address, so comparing pointers would not prove a
// fresh instance. The negative mark does: a new instance starts at 0. The request count belongs to
// the service and grows by one per load, from 1 at the first start to 4.
TEST_F(AdsManagerRun, EveryLoadMakesANewInstanceThatRequestsTheBannerOnce) {
    start();
    const eng::AdPlacementHandle banner = ads().find_placement("Banner Ad", eng::AdKind::Banner);
    for (int load = 2; load <= 4; ++load) {
        manager()->interstitial_requests = -load;  // marks the instance of the previous load
        reload();
        game::AdsManager* now = manager();
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now, h().find("AdsManager")->get_component<game::AdsManager>()) << "load " << load;
        EXPECT_EQ(now->interstitial_requests, 0) << "load " << load << " still sees the old instance";
        EXPECT_EQ(ads().load_requests(banner), load);
        EXPECT_TRUE(now->bannerView);
    }
    h().run_for(1.f);
    EXPECT_EQ(logged(k_init_line), 4) << "each load initialises the service and logs its completion";
}

TEST_F(AdsManagerRun, WithoutABannerPlacementTheFullScreenAdsStillWork) {
    start();
    // A copy of the running configuration is edited, so the full-screen placements stay the same
    // and just the banner is missing.
    eng::AdsConfig config = ads().config();
    std::erase_if(config.placements, [](auto& p) { return p.name == "Banner Ad"; });
    eng::DesktopAds no_banner(config);
    // Ads have to end by themselves here, or the interstitial would still be showing when the
    // rewarded ad is asked for.
    no_banner.set_auto_close(true);
    eng::AdsService* engine_ads = eng::service<eng::AdsService>();
    eng::provide_service<eng::AdsService>(&no_banner);
    // The reload is needed after the swap: the old manager holds handles looked up in the engine's
    // service.
    reload();

    EXPECT_FALSE(manager()->bannerAd);
    EXPECT_FALSE(manager()->bannerView);
    const size_t lines = h().log().size();
    manager()->HideBanner();
    manager()->ShowBanner();
    EXPECT_EQ(h().log().size(), lines) << "no banner, no banner lines";

    // Seven seconds in which the scene and the replacement service advance together, time enough
    // for the full-screen ads to load.
    for (int i = 0; i < 7 * 60; ++i) {
        h().step();
        no_banner.update(1.f / 60);
    }
    manager()->ShowInterstitialAd();
    EXPECT_EQ(no_banner.showing(), manager()->interstitialAd);
    for (int i = 0; i < 6 * 60; ++i) no_banner.update(1.f / 60);  // closes by itself
    ASSERT_FALSE(no_banner.showing());
    manager()->showRewardedAd();
    EXPECT_EQ(no_banner.showing(), manager()->rewardedAd);
    EXPECT_EQ(no_banner.show_count(manager()->interstitialAd), 1);
    EXPECT_EQ(no_banner.show_count(manager()->rewardedAd), 1);
    // The replacement is a local object, so the engine's service must be back before it is
    // destroyed; otherwise the registered pointer would dangle.
    eng::provide_service<eng::AdsService>(engine_ads);
}

// With no service registered the manager must still start and register itself, and its calls must
// do nothing.
TEST_F(AdsManagerRun, APlatformWithNoAdvertisingLeavesEveryOperationQuiet) {
    start();
    eng::AdsService* engine_ads = eng::service<eng::AdsService>();
    // From here until the service is restored the fixture's ads() must not be called, as it
    // dereferences the registered service. The checks therefore use the manager and the log.
    eng::provide_service<eng::AdsService>(nullptr);
    reload();
    const size_t lines = h().log().size();
    ASSERT_NE(manager(), nullptr);
    manager()->HideBanner();
    manager()->ShowBanner();
    manager()->ShowInterstitialAd();
    manager()->showRewardedAd();
    EXPECT_FALSE(manager()->bannerView);
    EXPECT_EQ(h().log().size(), lines);
    eng::provide_service<eng::AdsService>(engine_ads);
}

}  // namespace
}  // namespace services_test
