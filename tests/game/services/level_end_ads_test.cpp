// The level-end pacing through to the advertising service: the full-screen ad a player sees.
#include <algorithm>
#include <string>
#include <vector>

#include "game/chain/path_generator.h"
#include "platform/core/time.h"
#include "tests/game/services/services_fixture.h"

namespace services_test {
namespace {

using PathgeneratorNS::PathGenerator;
class LevelEndAds : public ServicesRun {
protected:
    int launches() const {
        int n = 0;
        for (auto& l : h_->log()) n += l.starts_with("the game has been launched");
        return n;
    }
};

TEST_F(LevelEndAds, FourWinsInARowShowExactlyOneFullScreenAdAtTheFourth) {
    start({{"third_slide", 1}, {"frsply", 1}, {"cur_lvl_txt", 1}, {"nxt_lvl_txt", 2}});
    const eng::AdPlacementHandle interstitial = ads().find_placement("Interstitial Ad", eng::AdKind::Interstitial);
    std::vector<int> shown;
    for (int win = 1; win <= 4; ++win) {
        PathGenerator* gen = PathGenerator::alter_addpath;
        h().run_for(4.f);  // long enough for the service to have the ad ready
        ASSERT_TRUE(ads().is_loaded(interstitial)) << "win " << win;
        ASSERT_TRUE(h().press("StartGame")) << "win " << win;
        h().step();
        gen->Player_won();
        // The level-complete panel is seen first: no ad at the win itself, the fourth's 1.5 s
        // later (counted in frames: the ad stops game time).
        EXPECT_EQ(ads().show_count(interstitial), 0) << "win " << win;
        h().step(88);
        EXPECT_EQ(ads().show_count(interstitial), 0) << "win " << win << " at 1.47 s";
        h().step(4);
        shown.push_back(ads().show_count(interstitial));
        // The game stands still under the ad; the next level loads once it has closed.
        EXPECT_EQ(eng::time().time_scale(), win == 4 ? 0.f : 1.f) << "win " << win;
        // Each load's review prompt writes one launch line (the new component may reuse the
        // old one's address, so pointers cannot tell the loads apart).
        const int loads = launches();
        for (int frame = 0; frame < 20 * 60 && launches() == loads; ++frame) h().step();
        ASSERT_EQ(launches(), loads + 1) << "win " << win << " never loaded the next level";
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 0, 1}));
    EXPECT_EQ(h().pref("ShowInterstitialAd"), 0);
}

}  // namespace
}  // namespace services_test

namespace services_test {
namespace {

// The built-in player plays four levels from a fresh install; only the fourth win brings the ad.
TEST(AutoplayedWins, FourInARowShowExactlyOneFullScreenAdAtTheFourth) {
    test::GameHarness h(1, {}, true);
    ASSERT_TRUE(h.started()) << h.error();
    auto* ads = dynamic_cast<eng::DesktopAds*>(eng::service<eng::AdsService>());
    const eng::AdPlacementHandle interstitial = ads->find_placement("Interstitial Ad", eng::AdKind::Interstitial);
    std::vector<int> shown_at_win;
    // One entry per load, counted by the review prompt's launch line.
    // A win's ad comes 1.5 s after it: what a win showed is counted when the next load begins.
    size_t loads = 0, ended_load = 0;
    bool counting = false;
    for (int frame = 0; frame < 60 * 60 * 10 && shown_at_win.size() < 4; ++frame) {
        h.step();
        loads = std::count_if(h.log().begin(), h.log().end(),
                              [](const std::string& l) { return l.starts_with("the game has been launched"); });
        if (counting && loads != ended_load) {
            counting = false;
            shown_at_win.push_back(ads->show_count(interstitial));
        }
        PathGenerator* gen = PathGenerator::alter_addpath;
        if (gen && gen->run_over() && ended_load != loads) {
            ended_load = loads;
            ASSERT_TRUE(gen->won()) << "the built-in player lost level " << h.pref("cur_lvl_txt")
                                    << "; this needs four wins in a row";
            counting = true;
        }
    }
    EXPECT_EQ(shown_at_win, (std::vector<int>{0, 0, 0, 1}));
    EXPECT_EQ(h.pref("ShowInterstitialAd"), 0);
}

}  // namespace
}  // namespace services_test
