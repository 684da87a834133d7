// Pictures of the menu's screens for people to look at (not run by default):
//   SDL_VIDEODRIVER=offscreen build/<dir>/test_game_menu --gtest_also_run_disabled_tests
//       --gtest_filter='*MenuScreenshots*'
// PNGs go to $MENU_SHOTS (default /tmp/menu_shots): the start screen of an empty store, the
// rewarded ad's gift, the level-complete panel, the retry screen after a new best, and the
// character roster with a locked character tapped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "game/chain/path_generator.h"
#include "game/menu/menu_ui.h"
#include "game/register_game.h"
#include "game/services/ads_manager.h"
#include "platform/app/engine.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/render_system.h"
#include "platform/services/desktop_ads.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_tree.h"
#include "tests/support/game_harness.h"

namespace {

namespace fs = std::filesystem;

// Runs a full engine offscreen on a preferences file seeded for each test, and saves the rendered
// picture at chosen moments. A test constructs Shots, asserts started(), then alternates waits,
// bound UI actions and calls to shot(). Time passes only through engine frames of 1/60 s, so waits
// are counted in frames, not by the wall clock. The tests also set game state directly through the
// game's static instances. No picture is compared with a reference: the checks cover starting,
// pressing and saving.
class Shots {
public:
    Shots(const std::string& name, const std::string& prefs_json) {
        const char* dir = std::getenv("MENU_SHOTS");
        dir_ = dir ? dir : "/tmp/menu_shots";
        fs::create_directories(dir_);
        prefs_ = dir_ + "/" + name + "_prefs.json";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the engine is given its path.
        std::ofstream(prefs_) << prefs_json;
        game::register_game_components();
        eng::Options o;
        o.mode = eng::RunMode::Offscreen;
        o.net_redirect = test::k_closed_local_port;
        o.prefs_path = prefs_;
        o.seed = 3;
        engine_ = std::make_unique<eng::Engine>(o);
        // Nothing leaves the machine: the connectivity check asks a closed local port.
        engine_->on_scene_loaded = [](eng::Engine&) {
            if (PathGenerator* g = PathGenerator::alter_addpath) g->connectivity_url = "http://127.0.0.1:1/";
        };
        // The scene hook above is set before start(), so it is in place for a scene loaded during
        // the start. Googletest's fatal assertions cannot be used in a constructor, so a failure
        // is only recorded here and each test must assert started() before it goes on.
        std::string error;
        started_ = engine_->start(error);
        EXPECT_TRUE(started_) << error;
    }
    // Runs after a failed assertion too, since that returns from the test normally. The pictures
    // stay in the folder.
    ~Shots() { fs::remove(prefs_); }

    bool started() const { return started_; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_->frame(1.f / 60.f);
    }
    // The added half rounds to the nearest frame: 2.5 s gives 150 frames, and a product just under
    // a whole number does not lose one.
    void seconds(float s) { frames(static_cast<int>(s * 60.f + 0.5f)); }
    // The condition is tested before each frame, so one that already holds costs no frame.
    // Reaching the limit (10 s is 600 frames) is not reported; the caller has to check the outcome
    // itself.
    void until(const std::function<bool()>& done, float max_seconds) {
        for (int i = 0; i < static_cast<int>(max_seconds * 60) && !done(); ++i) engine_->frame(1.f / 60.f);
    }
    // A missing render system ends only this helper, not the calling test.
    void shot(const std::string& name) {
        auto* r = eng::service<eng::RenderSystem>();
        ASSERT_NE(r, nullptr);
        std::string err;
        EXPECT_TRUE(r->save_png(dir_ + "/" + name + ".png", &err)) << err;
    }
    eng::Engine& engine() { return *engine_; }
    bool press(const std::string& op) {
        auto* ui = eng::service<eng::UiSystem>();
        return ui && ui->press_bound(engine_->scene(), op);
    }

private:
    std::string dir_, prefs_;
    std::unique_ptr<eng::Engine> engine_;
    bool started_ = false;
};

TEST(MenuScreenshots, DISABLED_StartScreenOfAnEmptyStore) {
    Shots s("start", "{}");
    ASSERT_TRUE(s.started());
    s.seconds(2.5f);
    s.shot("start_empty_store");
}

TEST(MenuScreenshots, DISABLED_RewardedAdGrant) {
    Shots s("gift", R"({"third_slide": 1, "frsply": 1, "cur_lvl_txt": 3, "nxt_lvl_txt": 4, "bestrec": 40, "ch_indx": 1, "snd": 1, "msc": 1, "vib": 1})");
    ASSERT_TRUE(s.started());
    auto* ads = dynamic_cast<eng::DesktopAds*>(eng::service<eng::AdsService>());
    // The manager's static pointer is tested first, as the lambda already runs before the first
    // frame of the wait.
    s.until([&] { return game::AdsManager::ads_alter && ads->is_loaded(game::AdsManager::ads_alter->rewardedAd); }, 10);
    ASSERT_TRUE(s.press("showRewardedAd"));
    s.until([&] { return ads->can_close(); }, 15);
    s.frames(2);
    s.shot("gift_1_ad_watched");
    ads->close_fullscreen();
    s.frames(20);
    s.shot("gift_2_card");
    s.seconds(3.f);
    ASSERT_TRUE(s.press("Select_Character"));
    s.frames(10);
    s.shot("gift_3_roster");
}

TEST(MenuScreenshots, DISABLED_LevelCompletePanel) {
    Shots s("complete", R"({"third_slide": 1, "frsply": 1, "cur_lvl_txt": 3, "nxt_lvl_txt": 4, "bestrec": 300, "ch_indx": 1, "snd": 1, "msc": 1, "vib": 1})");
    ASSERT_TRUE(s.started());
    s.seconds(0.6f);
    ASSERT_TRUE(s.press("StartGame"));
    s.seconds(1.f);
    // The win is staged instead of played: score and finished flag are set by hand before
    // Player_won(). 120 stays under the stored best of 300, so this is no new best.
    PathGenerator::alter_addpath->Score_record = 120;
    PathGenerator::alter_addpath->LevelFinished = true;
    PathGenerator::alter_addpath->Player_won();
    s.seconds(1.2f);
    s.shot("level_complete");
}

// Nobody steers: the run goes on until the head meets an obstacle or a hoop.
void lose_with(Shots& s, int score) {
    s.seconds(0.6f);
    // A failed press returns from this helper only; the calling test still goes on to its picture.
    ASSERT_TRUE(s.press("StartGame"));
    s.seconds(0.5f);
    // Set once the run is under way. The caller picks the value against its stored bestrec: 30
    // beats 12 in the first retry test and stays below 300 in the second.
    PathGenerator::alter_addpath->Score_record = score;
    s.until([] { return PathGenerator::alter_addpath->run_over(); }, 30);
    s.seconds(1.f);
}

TEST(MenuScreenshots, DISABLED_RetryScreenAfterANewBest) {
    Shots s("retry", R"({"third_slide": 1, "frsply": 1, "cur_lvl_txt": 2, "nxt_lvl_txt": 3, "bestrec": 12, "ch_indx": 1, "snd": 1, "msc": 1, "vib": 1})");
    ASSERT_TRUE(s.started());
    lose_with(s, 30);
    s.shot("retry_new_best");
}

TEST(MenuScreenshots, DISABLED_RetryScreen) {
    Shots s("retry_plain", R"({"third_slide": 1, "frsply": 1, "cur_lvl_txt": 2, "nxt_lvl_txt": 3, "bestrec": 300, "ch_indx": 1, "snd": 1, "msc": 1, "vib": 1})");
    ASSERT_TRUE(s.started());
    lose_with(s, 30);
    s.shot("retry");
}

TEST(MenuScreenshots, DISABLED_CharacterRoster) {
    // Level 16 is past the basketball's unlock at 15 and chk3 is 0, so the new-character marker
    // has something to announce in the first picture.
    Shots s("roster", R"({"third_slide": 1, "frsply": 1, "cur_lvl_txt": 16, "nxt_lvl_txt": 17, "bestrec": 500, "chk3": 0, "snd": 1, "msc": 1, "vib": 1})");
    ASSERT_TRUE(s.started());
    s.seconds(1.f);
    s.shot("roster_0_start_marker");
    ASSERT_TRUE(s.press("Select_Character"));
    s.frames(10);
    // A tap on a locked frame (the rugby ball, level 25).
    for (const eng::UiNode& n : eng::collect_ui(s.engine().scene()))
        if (n.object->name() == "Ragbi") eng::input().tap(n.layout.screen().center());
    s.frames(4);
    s.shot("roster_1_locked_tapped");
}

}  // namespace
