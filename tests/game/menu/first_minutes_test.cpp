// What a new player meets in the first minutes, through the real scene: the start screen of an
// empty store, the rewarded ad's gift, a tap on a locked character, a new best on the retry
// screen, and the totals the screens show.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/menu/gift.h"
#include "game/menu/roster.h"
#include "game/services/ads_manager.h"
#include "game/state/character_index.h"
#include "platform/audio/audio_source.h"
#include "platform/core/services.h"
#include "platform/input/input.h"
#include "platform/services/desktop_ads.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_tree.h"
#include "tests/game/chain/chain_fixture.h"
#include "tests/game/menu/menu_helpers.h"

namespace {

using chain_test::played;
using test::GameHarness;
using test::menu;
namespace ch = game::character;

std::string text_of(GameHarness& h, const std::string& name) {
    eng::GameObject* o = h.find(name);
    auto* t = o ? o->get_component<eng::UiText>() : nullptr;
    return t ? t->text() : "<none>";
}

eng::Rect rect_of(GameHarness& h, const std::string& name) {
    for (const eng::UiNode& n : eng::collect_ui(h.scene()))
        if (n.object->name() == name) return n.layout.screen();
    ADD_FAILURE() << "no UI object " << name;
    return {};
}

int plays(GameHarness& h, const std::string& source) {
    return h.find(source)->get_component<eng::AudioSource>()->play_count();
}

// Nothing leaves the machine: the run's connectivity check asks a closed local port.
void no_network() { PathGenerator::alter_addpath->connectivity_url = "http://127.0.0.1:1/"; }

TEST(StartScreen, AnEmptyStoreShowsNoTotalsAndAPlayedOneShowsBoth) {
    {
        GameHarness h(1);
        ASSERT_TRUE(h.started()) << h.error();
        no_network();
        h.step();
        EXPECT_EQ(text_of(h, "Tap_TP_currnet_Score"), "");
        EXPECT_EQ(text_of(h, "Tap_TP_best_Score"), "");
    }
    {
        GameHarness h(1, played(2, {{"cur_rec", 7}, {"bestrec", 20}}));
        ASSERT_TRUE(h.started()) << h.error();
        no_network();
        h.step();
        EXPECT_EQ(text_of(h, "Tap_TP_currnet_Score"), "7");
        EXPECT_EQ(text_of(h, "Tap_TP_best_Score"), "Total: 20");
    }
}

// The FREE offer's rewarded ad, watched to the end, unlocks the next locked character for
// good, shows it, and the roster has it at once and at every later load.
TEST(RewardedGift, TheNextLockedCharacterIsUnlockedShownAndKept) {
    GameHarness h(1, played(3, {{"bestrec", 40}, {"snd", 1}, {"msc", 1}, {"vib", 1}}));
    ASSERT_TRUE(h.started()) << h.error();
    no_network();
    auto* ads = dynamic_cast<eng::DesktopAds*>(eng::service<eng::AdsService>());
    ASSERT_NE(ads, nullptr);
    h.run_for(7.f);  // the service comes up and loads its rewarded ad by itself
    game::AdsManager* manager = game::AdsManager::ads_alter;
    ASSERT_TRUE(ads->is_loaded(manager->rewardedAd));
    EXPECT_EQ(game::next_locked_character(), ch::k_football);
    const int cheers = plays(h, "Cheer");

    ASSERT_TRUE(h.press("showRewardedAd")) << "the FREE offer is up once the connectivity check has answered";
    ASSERT_EQ(ads->showing(), manager->rewardedAd);
    // The game stands still under the ad: count frames, not game time.
    h.step(9 * 60);
    EXPECT_EQ(h.pref("gift_chars"), 0) << "nothing before the ad has been watched";
    h.step(90);  // past the end of its countdown (headless, the ad then closes itself)
    EXPECT_FALSE(ads->showing());
    EXPECT_EQ(ads->rewards_granted(), 1);
    EXPECT_EQ(h.pref("gift_chars"), 1 << ch::k_football);
    EXPECT_TRUE(test::group(h, "Football")->accepts_input());
    EXPECT_EQ(test::image(h, "Lock_fb")->color(), game::roster::k_lock_white);
    EXPECT_TRUE(test::image(h, "suprise")->enabled()) << "the new-character marker";
    EXPECT_FLOAT_EQ(test::group(h, "Gift_card")->alpha, 1.f);
    EXPECT_EQ(text_of(h, "Gift_name"), "FOOTBALL is yours!");
    EXPECT_EQ(test::image(h, "Gift_picture")->sprite, test::image(h, "Lock_fb")->sprite);
    EXPECT_EQ(plays(h, "Cheer"), cheers + 1);
    h.run_for(4.f);
    EXPECT_FLOAT_EQ(test::group(h, "Gift_card")->alpha, 0.f) << "the card goes after a few seconds";

    // Kept: the next load still has it, and selecting it works.
    menu()->load_game();
    h.step(2);
    EXPECT_TRUE(test::group(h, "Football")->accepts_input());
    EXPECT_EQ(text_of(h, "Football_caption"), game::roster::k_gift_caption) << "not the level it opens at";
    EXPECT_EQ(text_of(h, "Basketball_caption"), "LEVEL 15");
    ASSERT_TRUE(h.press("Select_Character"));
    ASSERT_TRUE(h.press("football"));
    EXPECT_EQ(h.pref("ch_indx"), ch::k_football);
    EXPECT_EQ(game::next_locked_character(), ch::k_basketball);
}

TEST(RewardedGift, WithEveryCharacterUnlockedItAddsPointsToTheTotal) {
    GameHarness h(1, played(170, {{"bestrec", 500}}));
    ASSERT_TRUE(h.started()) << h.error();
    no_network();
    h.step();
    EXPECT_EQ(game::next_locked_character(), -1);
    EXPECT_EQ(game::grant_rewarded_gift(), -1);
    EXPECT_EQ(h.pref("bestrec"), 500 + game::k_points_gift);
    EXPECT_EQ(PathGenerator::alter_addpath->best_Record, 500 + game::k_points_gift) << "Retry keeps it";
    EXPECT_EQ(text_of(h, "Gift_name"), "+100 on your total!");
}

TEST(LockedCharacter, ATapOnItSaysWhatUnlocksItAndATapOnAnOpenOneSelects) {
    GameHarness h(1, {{"snd", 1}});
    ASSERT_TRUE(h.started()) << h.error();
    no_network();
    h.step();
    ASSERT_TRUE(h.press("Select_Character"));
    h.step();
    const int clicks = plays(h, "Click");
    eng::input().tap(rect_of(h, "Football").center());
    h.step(3);
    EXPECT_FLOAT_EQ(test::group(h, "Locked_hint")->alpha, 1.f);
    EXPECT_EQ(text_of(h, "Locked_hint_text"), "Reach level 5 to unlock");
    EXPECT_EQ(plays(h, "Click"), clicks + 1);
    EXPECT_EQ(h.pref("ch_indx"), 0) << "a locked character is not selected";

    eng::input().tap(rect_of(h, "Ragbi").center());
    h.step(3);
    EXPECT_EQ(text_of(h, "Locked_hint_text"), "Reach level 25 to unlock");

    eng::input().tap(rect_of(h, "Blackball").center());
    h.step(3);
    EXPECT_EQ(h.pref("ch_indx"), ch::k_black_ball);
    EXPECT_EQ(text_of(h, "Locked_hint_text"), "Reach level 25 to unlock") << "no hint for an open one";
}

using NewBest = chain_test::ChainRun;

// A lost run that beats the total it started with is cheered, never met with "OH! NO".
TEST_F(NewBest, ALossThatBeatsTheTotalIsCelebrated) {
    for (int score : {12, 13}) {
        start(played(2, {{"bestrec", 12}, {"snd", 1}}));
        no_network();
        start_run();
        const int cheers = plays(h(), "Cheer");
        gen()->Score_record = score;
        contact_begin(tagged("fixture hoop", "Collector"));
        const bool best = score > 12;
        EXPECT_NE(gen()->emoji_txt->text(), "OH! NO");
        EXPECT_EQ(gen()->emoji_txt->text() == "NEW BEST!", best) << score;
        EXPECT_EQ(text_of(h(), "Retry_title"), best ? "NEW BEST!" : "OOPS!") << score;
        EXPECT_EQ(plays(h(), "Cheer"), cheers + (best ? 1 : 0)) << score;
    }
}

// "Total: " means one thing everywhere: the total the game keeps, the one the next start
// screen shows. A win adds the run to it; a loss keeps the larger of the run and the total.
struct TotalCase {
    const char* name;
    bool win;
    int score, total_before, total_after;
};

class Totals : public chain_test::ChainRun, public testing::WithParamInterface<TotalCase> {};

TEST_P(Totals, TheEndScreenShowsTheTotalTheNextStartScreenShows) {
    const TotalCase c = GetParam();
    start(played(3, {{"bestrec", c.total_before}}));
    no_network();
    start_run();
    gen()->Score_record = c.score;
    if (c.win) {
        gen()->LevelFinished = true;
        gen()->Player_won();
    } else {
        contact_begin(tagged("fixture hoop", "Collector"));
    }
    const std::string shown = "Total: " + std::to_string(c.total_after);
    EXPECT_EQ(text_of(h(), "Retry_best_Score_txt"), shown);
    if (c.win) {
        EXPECT_EQ(gen()->Compelet_best_rec->text(), shown);
    }
    EXPECT_EQ(h().pref("bestrec"), c.total_after) << "kept at once, before any button";
    // Leave by the screen's own way out (Retry after a loss, the continue button after a win).
    h().run_for(2.2f);
    ASSERT_TRUE(h().press(c.win ? "load_game" : "Retry"));
    h().step(2);
    EXPECT_EQ(text_of(h(), "Tap_TP_best_Score"), shown);
}

INSTANTIATE_TEST_SUITE_P(Runs, Totals,
                         testing::Values(TotalCase{"WinAdds", true, 120, 300, 420},
                                         TotalCase{"LossBelowTheTotal", false, 40, 300, 300},
                                         TotalCase{"LossAboveTheTotal", false, 30, 12, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
