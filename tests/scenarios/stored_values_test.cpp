// Stored values outside their usual range (an edited or corrupted preference file, or a very
// long career) load and play as the game's rules say, without a crash or a wrapped number.
// Each case plays the real scene with the built-in player for a few seconds; the cases with a
// finish then win the level through the game's own path and play into the next load.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <string>

#include "game/services/ads_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_text.h"
#include "tests/scenarios/robust_run.h"

namespace robust_test {
namespace {

std::string text_of(test::GameHarness& h, const char* object) {
    eng::GameObject* o = h.scene().find_including_inactive(object);
    auto* t = o ? o->get_component<eng::UiText>() : nullptr;
    return t ? t->text() : "<none>";
}

bool muted(test::GameHarness& h, const char* source) {
    eng::GameObject* o = h.scene().find_including_inactive(source);
    auto* s = o ? o->get_component<eng::AudioSource>() : nullptr;
    return s && s->mute();
}

struct StoredCase {
    const char* name;
    std::map<std::string, int> prefs;
    // Checked once the load has run its first frames, before the run starts.
    std::function<void(test::GameHarness&)> after_load;
    bool finish = false;
    // Checked right after the level was won (the store as the win left it).
    std::function<void(test::GameHarness&)> after_win = {};
};

void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

std::map<std::string, int> seen_tutorial(std::map<std::string, int> more) {
    std::map<std::string, int> p{{"third_slide", 1}, {"frsply", 1}, {"snd", 1}, {"msc", 1}, {"vib", 1}};
    for (auto& [k, v] : more) p[k] = v;
    return p;
}

const StoredCase k_cases[] = {
    {"NegativeLevel", seen_tutorial({{"cur_lvl_txt", -5}, {"nxt_lvl_txt", -4}}),
     [](test::GameHarness& h) {
         EXPECT_EQ(text_of(h, "Level_current_txt"), "-5");
         EXPECT_EQ(text_of(h, "Level_next_txt"), "-4");
         // A level below 20 builds 4, 5 or 6 pieces.
         const size_t pieces = builder()->_path.size();
         EXPECT_TRUE(pieces >= 4 && pieces <= 6) << pieces;
     },
     true,
     [](test::GameHarness& h) {
         EXPECT_EQ(h.pref("cur_lvl_txt"), -4);
         EXPECT_EQ(h.pref("nxt_lvl_txt"), -3);
     }},
    {"LevelZeroAfterTheTutorial", seen_tutorial({{"cur_lvl_txt", 0}}),
     [](test::GameHarness& h) { EXPECT_EQ(text_of(h, "Level_current_txt"), "0"); }, true,
     [](test::GameHarness& h) { EXPECT_EQ(h.pref("cur_lvl_txt"), 1); }},
    {"HighestLevelStaysHighest", seen_tutorial({{"cur_lvl_txt", INT_MAX}, {"nxt_lvl_txt", INT_MAX}}),
     [](test::GameHarness& h) {
         EXPECT_EQ(text_of(h, "Level_current_txt"), "2147483647");
         const size_t pieces = builder()->_path.size();
         EXPECT_TRUE(pieces >= 4 && pieces <= 10) << pieces;
     },
     true,
     [](test::GameHarness& h) {
         // The next level of the highest level is the highest level, not a negative one.
         EXPECT_EQ(h.pref("cur_lvl_txt"), INT_MAX);
         EXPECT_EQ(h.pref("nxt_lvl_txt"), INT_MAX);
     }},
    {"LevelOneBelowTheTop", seen_tutorial({{"cur_lvl_txt", INT_MAX - 1}}), [](test::GameHarness& h) {}, true,
     [](test::GameHarness& h) {
         EXPECT_EQ(h.pref("cur_lvl_txt"), INT_MAX);
         EXPECT_EQ(h.pref("nxt_lvl_txt"), INT_MAX);
     }},
    {"CharacterIndex99InstallsNothing", seen_tutorial({{"cur_lvl_txt", 30}, {"ch_indx", 99}}),
     [](test::GameHarness& h) {
         EXPECT_EQ(player()->BallPlayer->child_count(), 0);
         auto* body = menu()->player_ball ? menu()->player_ball->get_component<eng::Renderer>() : nullptr;
         ASSERT_NE(body, nullptr);
         EXPECT_TRUE(body->enabled());
         EXPECT_FALSE(gen()->red_head);
     }},
    {"NegativeCharacterIndexInstallsNothing", seen_tutorial({{"cur_lvl_txt", 30}, {"ch_indx", -1}}),
     [](test::GameHarness& h) { EXPECT_EQ(player()->BallPlayer->child_count(), 0); }},
    {"HugeTotalStaysAtTheTop", seen_tutorial({{"cur_lvl_txt", 8}, {"bestrec", INT_MAX}, {"cur_rec", INT_MAX}}),
     [](test::GameHarness& h) {
         EXPECT_EQ(gen()->best_Record, INT_MAX);
         EXPECT_EQ(text_of(h, "Tap_TP_best_Score"), "Total: 2147483647");
     },
     true,
     [](test::GameHarness& h) {
         // The run's score started from 0 when the run started.
         EXPECT_GE(gen()->Score_record, 0);
         EXPECT_LT(gen()->Score_record, 10000);
         EXPECT_EQ(h.pref("bestrec"), INT_MAX);
         EXPECT_EQ(text_of(h, "Compelet_best_rec"), "Total: 2147483647");
     }},
    {"HugeLastScoreShowsOnTheStartScreen", seen_tutorial({{"cur_lvl_txt", 8}, {"cur_rec", INT_MAX}}),
     [](test::GameHarness& h) {
         EXPECT_EQ(text_of(h, "Tap_TP_currnet_Score"), "2147483647");
         EXPECT_EQ(text_of(h, "Tap_TP_best_Score"), "Total: 0");
     }},
    {"AdCounterFarPastFourShowsOneAd", seen_tutorial({{"cur_lvl_txt", 6}, {"ShowInterstitialAd", 1000}}),
     [](test::GameHarness& h) {}, true,
     [](test::GameHarness& h) {
         EXPECT_EQ(h.pref("ShowInterstitialAd"), 0);
         EXPECT_EQ(game::AdsManager::ads_alter->interstitial_requests, 1);
     }},
    {"AdCounterAtTheTopShowsOneAd", seen_tutorial({{"cur_lvl_txt", 6}, {"ShowInterstitialAd", INT_MAX}}),
     [](test::GameHarness& h) {}, true,
     [](test::GameHarness& h) {
         EXPECT_EQ(h.pref("ShowInterstitialAd"), 0);
         EXPECT_EQ(game::AdsManager::ads_alter->interstitial_requests, 1);
     }},
    {"NegativeAdCounterCountsUp", seen_tutorial({{"cur_lvl_txt", 6}, {"ShowInterstitialAd", -7}}),
     [](test::GameHarness& h) {}, true,
     [](test::GameHarness& h) {
         EXPECT_EQ(h.pref("ShowInterstitialAd"), -6);
         EXPECT_EQ(game::AdsManager::ads_alter->interstitial_requests, 0);
     }},
    {"NegativeLaunchCountCountsUp", seen_tutorial({{"cur_lvl_txt", 3}, {"TimeLaunched", -3}}),
     [](test::GameHarness& h) { EXPECT_EQ(h.pref("TimeLaunched"), -2); }},
    {"LaunchCountAtTheTopStays", seen_tutorial({{"cur_lvl_txt", 3}, {"TimeLaunched", INT_MAX}}),
     [](test::GameHarness& h) { EXPECT_EQ(h.pref("TimeLaunched"), INT_MAX); }},
    {"OddSwitchValuesMute", seen_tutorial({{"cur_lvl_txt", 3}, {"snd", 7}, {"msc", -1}, {"vib", 1000}}),
     [](test::GameHarness& h) {
         EXPECT_TRUE(muted(h, "Jump"));
         EXPECT_TRUE(muted(h, "Music"));
     }},
    {"OddTutorialAndFirstPlayFlags",
     {{"third_slide", 5}, {"frsply", -2}, {"cur_lvl_txt", 12}, {"chk1", -9}, {"chk2", 77}},
     [](test::GameHarness& h) {
         // A tutorial flag other than 0 counts as seen: the stored level is played.
         EXPECT_EQ(text_of(h, "Level_current_txt"), "12");
         // A first-play flag other than 1 puts the switches back to on (and the run's start
         // then stores 1).
         EXPECT_EQ(h.pref("snd"), 1);
     }},
};

class StoredValues : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredValues, LoadAndPlayWithoutACrash) {
    const StoredCase& c = GetParam();
    test::GameHarness h(11, c.prefs, /*autoplay=*/true);
    ASSERT_TRUE(h.started()) << h.error();
    h.step(3);
    c.after_load(h);
    ASSERT_TRUE(wait_for_start(h));
    h.run_for(1.f);
    if (c.finish && !gen()->run_over()) {
        finish_level();
        ASSERT_TRUE(gen()->won()) << gen()->end_reason();
        h.step(100);  // a win's interstitial comes 1.5 s after it (frames: the ad stops game time)
        c.after_win(h);
    }
    h.run_for(4.5f);
    // After a win the next level has been loaded and is being played; otherwise this one is.
    ASSERT_NE(gen(), nullptr);
    ASSERT_NE(player(), nullptr);
    if (c.finish) {
        ASSERT_TRUE(wait_for_start(h));
        h.run_for(2.f);
    }
    SUCCEED() << h.log().size() << " log lines";
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredValues, ::testing::ValuesIn(k_cases),
                         [](const ::testing::TestParamInfo<StoredCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace robust_test
