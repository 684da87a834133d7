// A won level with the full-screen ad left open: the game clock stands still under the ad
// while frames go on, and nothing the game starts each frame may pile up meanwhile.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>

#include "game/chain/path_generator.h"
#include "platform/core/services.h"
#include "platform/core/time.h"
#include "platform/services/desktop_ads.h"
#include "tests/support/game_harness.h"

namespace {

// Resident memory of this process, in bytes.
long resident_bytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * ::sysconf(_SC_PAGESIZE);
}

TEST(PausedUnderAd, TwoMinutesUnderTheAdAfterAWinKeepEverythingFlat) {
    test::GameHarness h(1, {{"third_slide", 1}, {"frsply", 1}, {"cur_lvl_txt", 1}, {"ShowInterstitialAd", 3}}, true);
    ASSERT_TRUE(h.started()) << h.error();
    auto* ads = dynamic_cast<eng::DesktopAds*>(eng::service<eng::AdsService>());
    ASSERT_NE(ads, nullptr);
    ads->set_auto_close(false);  // a player who leaves the ad open
    int frame = 0;
    for (; frame < 60 * 120 && !ads->showing(); ++frame) h.step();
    ASSERT_TRUE(ads->showing()) << "the built-in player did not win level 1 within two minutes";
    auto* gen = PathgeneratorNS::PathGenerator::alter_addpath;
    ASSERT_TRUE(gen && gen->won());
    ASSERT_EQ(eng::time().time_scale(), 0.f);

    h.step(60);  // the frames right after the win settle
    const size_t objects = h.scene().object_count();
    const size_t routines = h.scene().waiting_routines();
    const long memory = resident_bytes();
    const float game_time = eng::time().time();
    h.step(60 * 120);  // two minutes of real time under the ad
    EXPECT_TRUE(ads->showing());
    EXPECT_EQ(eng::time().time(), game_time) << "the game clock moved under the ad";
    EXPECT_LE(h.scene().object_count(), objects);
    EXPECT_LE(h.scene().waiting_routines(), routines + 2);
    EXPECT_LT(resident_bytes() - memory, 4l << 20) << "resident memory grew under the ad";

    // Closed at last, the game goes on to the next level.
    h.step(60 * 10);
    ASSERT_TRUE(ads->close_fullscreen());
    const int level = h.pref("cur_lvl_txt");
    for (frame = 0; frame < 60 * 10 && PathgeneratorNS::PathGenerator::alter_addpath == gen; ++frame) h.step();
    EXPECT_EQ(h.pref("cur_lvl_txt"), level);
    EXPECT_GT(h.scene().waiting_routines(), 0u);
}

}  // namespace
