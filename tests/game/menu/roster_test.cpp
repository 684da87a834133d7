// The character roster: which frames take input, which locks are white and whether the
// new-character marker shows, by progress; the install routine; check marks; the panel.
#include "game/menu/roster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/player/player.h"
#include "game/state/character_index.h"
#include "platform/core/scene.h"
#include "platform/render/renderer.h"
#include "tests/game/menu/menu_helpers.h"

namespace {

using test::GameHarness;
using test::menu;
using Names = std::set<std::string>;
namespace ch = game::character;

// Loads the game scene from a seeded store and compares what it shows with the roster table. The
// helpers collect object names by tag into sets, so order does not matter and one name too many
// fails as surely as one missing. The parameterized cases look at the state right after the load.
// The other tests select characters, step the harness so that the change takes effect, then check
// the head's child models, the check marks and the stored values. The menu and the player are
// reached through static pointers, so a harness must have started first.
Names accepting_frames(GameHarness& h) {
    Names r;
    for (eng::GameObject* f : h.scene().find_with_tag("frame"))
        if (f->get_component<eng::UiGroup>()->accepts_input()) r.insert(f->name());
    return r;
}

// Compares the colour exactly with the table's white, so a lock in any other tint counts as dark.
// Visibility is not considered here; the lock groups' alpha has its own test.
Names white_locks(GameHarness& h) {
    Names r;
    for (eng::GameObject* l : h.scene().find_with_tag("lock"))
        if (l->get_component<eng::UiImage>()->color() == game::roster::k_lock_white) r.insert(l->name());
    return r;
}

// Any alpha above zero counts as shown. Comparing the whole set with a single name therefore also
// proves that the previous character's mark was taken away.
Names shown_checks(GameHarness& h) {
    Names r;
    for (eng::GameObject* c : h.scene().find_with_tag("chk_charactor"))
        if (c->get_component<eng::UiGroup>()->alpha > 0) r.insert(c->name());
    return r;
}

bool marker_shown() { return menu()->suprise->get_component<eng::UiImage>()->enabled(); }

// Frames and locks of every character unlocked at a level, by the roster table.
Names frames_up_to(int level) {
    // These three take input at every level, so they are put in without consulting the table. The
    // level bound is inclusive: 15 already brings in the character that unlocks at 15.
    Names r{"back_to_mmenu", "Blackball", "Droid"};
    for (const auto& e : game::roster::entries())
        if (e.unlock_level <= level) r.insert(e.frame);
    return r;
}
Names locks_up_to(int level) {
    Names r;
    // An entry may have no lock. That is tested first, so no name is made from a null pointer.
    for (const auto& e : game::roster::entries())
        if (e.lock && e.unlock_level <= level) r.insert(e.lock);
    return r;
}
// Works on its own copy, so the caller's set is unchanged. Removing a name that is not there does
// nothing.
Names without(Names s, const std::string& n) {
    s.erase(n);
    return s;
}

// One stored progress and what the scene must show for it. Both name sets are complete
// expectations, not samples.
struct RosterCase {
    const char* name;
    std::map<std::string, int> store;
    Names frames;
    Names white;
    bool marker;
};

// Marks chk1 to chk15 as seen, except where the case has its own value: emplace leaves an existing
// key alone. With {"chk3", 0} passed in, chk3 stays 0 and the other fourteen become 1.
std::map<std::string, int> seen_all(std::map<std::string, int> m) {
    for (int n = 1; n <= 15; ++n) m.emplace("chk" + std::to_string(n), 1);
    return m;
}

class RosterUnlock : public testing::TestWithParam<RosterCase> {};

TEST_P(RosterUnlock, FramesLocksAndMarkerFollowTheStore) {
    const RosterCase& c = GetParam();
    GameHarness h(1, c.store);
    ASSERT_TRUE(h.started()) << h.error();
    EXPECT_EQ(accepting_frames(h), c.frames);
    EXPECT_EQ(white_locks(h), c.white);
    EXPECT_EQ(marker_shown(), c.marker);
}

// Levels are read as stored; the tutorial flag and a total above 4 are set so the band applies.
const RosterCase k_roster_cases[] = {
    // The droid a new player wears is open from the first load, never shown locked.
    {"EmptyStore", {}, {"Blackball", "Droid", "back_to_mmenu"}, {"Lock_dd"}, false},
    // A character given by the rewarded ad stays open whatever the progress.
    {"GiftedEightBall",
     seen_all({{"third_slide", 1}, {"bestrec", 10}, {"cur_lvl_txt", 3}, {"gift_chars", 1 << ch::k_eight_ball}}),
     {"Blackball", "Droid", "8ball", "back_to_mmenu"},
     {"Lock_dd", "Lock_8ball"},
     false},
    {"TutorialSeenNewDroid",
     {{"third_slide", 1}, {"bestrec", 10}, {"cur_lvl_txt", 4}, {"chk1", 0}},
     {"Blackball", "Droid", "back_to_mmenu"},
     {"Lock_dd"},
     true},
    {"TutorialSeenDroidChosen",
     seen_all({{"third_slide", 1}, {"bestrec", 10}, {"cur_lvl_txt", 4}}),
     {"Blackball", "Droid", "back_to_mmenu"},
     {"Lock_dd"},
     false},
    {"Level14", seen_all({{"third_slide", 1}, {"bestrec", 99}, {"cur_lvl_txt", 14}}), frames_up_to(14), locks_up_to(14),
     false},
    {"Level15NewBasketball", seen_all({{"third_slide", 1}, {"bestrec", 99}, {"cur_lvl_txt", 15}, {"chk3", 0}}),
     frames_up_to(15), locks_up_to(15), true},
    {"Level15FootballFlagNotConsulted",
     seen_all({{"third_slide", 1}, {"bestrec", 99}, {"cur_lvl_txt", 15}, {"chk2", 0}}), frames_up_to(15),
     locks_up_to(15), false},
    {"Level150VlcLockStaysDark", seen_all({{"third_slide", 1}, {"bestrec", 999}, {"cur_lvl_txt", 150}}),
     frames_up_to(150), without(locks_up_to(150), "Lock_VLC"), false},
    {"Level169", seen_all({{"third_slide", 1}, {"bestrec", 999}, {"cur_lvl_txt", 169}, {"chk14", 0}}),
     frames_up_to(169), locks_up_to(169), false},
    {"Level170NewPlane", seen_all({{"third_slide", 1}, {"bestrec", 999}, {"cur_lvl_txt", 170}, {"chk14", 0}}),
     frames_up_to(170), locks_up_to(170), true},
};

// The case names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Bands, RosterUnlock, testing::ValuesIn(k_roster_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Roster, ATotalOfZeroResetsEveryUnlockSeenFlagAtEveryLoad) {
    std::map<std::string, int> store = seen_all({{"bestrec", 0}});
    GameHarness h(1, store);
    ASSERT_TRUE(h.started()) << h.error();
    for (int n = 1; n <= 15; ++n) EXPECT_EQ(h.pref("chk" + std::to_string(n)), 0) << n;
    // The flag is set again by hand and the scene loaded a second time, which shows that the reset
    // belongs to every load and not just to the first.
    eng::prefs().set_int("chk1", 1);
    menu()->load_game();
    h.step(2);
    EXPECT_EQ(h.pref("chk1"), 0);
}

TEST(Roster, TheLockGroupsAreMadeVisibleInTheVlcBand) {
    // All tagged locks are checked, including those of characters that level 155 has not unlocked.
    GameHarness h(1, seen_all({{"third_slide", 1}, {"bestrec", 999}, {"cur_lvl_txt", 155}}));
    ASSERT_TRUE(h.started()) << h.error();
    for (eng::GameObject* l : h.scene().find_with_tag("lock"))
        EXPECT_FLOAT_EQ(l->get_component<eng::UiGroup>()->alpha, 1.f) << l->name();
}

TEST(Roster, AFreshInstallWearsTheDroidWithItsCheckMark) {
    GameHarness h(1);
    ASSERT_TRUE(h.started()) << h.error();
    h.step(2);
    eng::GameObject* ball = game::Player::Player_alter->BallPlayer;
    // Guards child(0) below: without a model on the head there would be nothing to read.
    ASSERT_GE(ball->child_count(), 1);
    eng::GameObject* model = ball->child(0);
    EXPECT_EQ(model->transform().local_position(), eng::Vec3(0, -0.17f, 0.67f));
    EXPECT_EQ(model->transform().local_scale(), eng::Vec3(0.55f));
    EXPECT_EQ(shown_checks(h), Names{"chk_dd"});
    // The head's own body is not drawn while a model is worn in its place.
    EXPECT_FALSE(menu()->player_ball->get_component<eng::Renderer>()->enabled());
}

TEST(Roster, SelectingThePlainBallShowsTheHeadsOwnBodyAndAnotherHidesItAgain) {
    GameHarness h(1, seen_all({{"third_slide", 1}, {"bestrec", 99}, {"cur_lvl_txt", 20}}));
    ASSERT_TRUE(h.started()) << h.error();
    h.step(2);
    eng::GameObject* ball = game::Player::Player_alter->BallPlayer;
    const int bare = ball->child_count() - 1;  // the droid is installed
    ASSERT_TRUE(h.press("Select_Character"));
    ASSERT_TRUE(h.press("black_ball"));
    h.step(2);
    EXPECT_EQ(h.pref("ch_indx"), ch::k_black_ball);
    // The plain ball has no model of its own, so the droid goes and nothing replaces it. The count
    // falls to that of the head's other children.
    EXPECT_EQ(ball->child_count(), bare);
    EXPECT_TRUE(menu()->player_ball->get_component<eng::Renderer>()->enabled());
    EXPECT_EQ(shown_checks(h), Names{"chk_bb"});

    ASSERT_TRUE(h.press("basketball"));
    h.step(2);
    EXPECT_EQ(h.pref("ch_indx"), ch::k_basketball);
    // seen_all() had already stored 1 here, so this checks that selecting leaves the flag set.
    EXPECT_EQ(h.pref("chk3"), 1);
    EXPECT_EQ(ball->child_count(), bare + 1);
    EXPECT_FALSE(menu()->player_ball->get_component<eng::Renderer>()->enabled());
    EXPECT_EQ(shown_checks(h), Names{"chk_basketball"});
    // Selecting neither closes the panel nor changes which frames take input.
    EXPECT_EQ(accepting_frames(h), frames_up_to(20));
}

TEST(Roster, EveryCharacterIsInstalledAsTheOnlyModelWithItsPlacement) {
    GameHarness h(1, seen_all({{"third_slide", 1}, {"bestrec", 999}, {"cur_lvl_txt", 200}}));
    ASSERT_TRUE(h.started()) << h.error();
    h.step(2);
    eng::GameObject* ball = game::Player::Player_alter->BallPlayer;
    const int bare = ball->child_count() - 1;
    // Opened once for the whole loop, since a selection does not close the panel.
    ASSERT_TRUE(h.press("Select_Character"));
    for (const auto& e : game::roster::entries()) {
        // Entries with a negative slot are left out, because the checks below expect a model on
        // the head.
        if (e.slot < 0) continue;
        ASSERT_TRUE(h.press(e.select_action)) << e.select_action;
        h.step(3);
        // One more than the bare count means that the previous model is really gone, not just
        // covered. It is fatal because child(0) is read next.
        ASSERT_EQ(ball->child_count(), bare + 1) << e.frame;
        eng::GameObject* model = ball->child(0);
        EXPECT_EQ(model->transform().local_position(), e.local_position) << e.frame;
        EXPECT_EQ(model->transform().local_scale(), eng::Vec3(e.local_scale)) << e.frame;
        EXPECT_EQ(shown_checks(h), Names{e.check});
        game::Player* p = game::Player::Player_alter;
        using game::roster::Binding;
        // The droid is animated in two parts, so the player holds the animators of the model's
        // first two children. A character with its own animator has it on the model's root.
        if (e.binding == Binding::Droid) {
            EXPECT_EQ(p->Plr_ball_child_anim, model->child(0)->get_component<eng::Animator>());
            EXPECT_EQ(p->Plr_ball_child_anim_1, model->child(1)->get_component<eng::Animator>());
            EXPECT_NE(p->DroidComponent, nullptr);
        } else if (e.binding == Binding::Own) {
            EXPECT_EQ(p->Plr_ball_child_anim, model->get_component<eng::Animator>()) << e.frame;
            // Needed beside the comparison above, which would also pass if both sides were null.
            EXPECT_NE(p->Plr_ball_child_anim, nullptr) << e.frame;
        } else {
            // Nothing of a removed character stays bound.
            EXPECT_EQ(p->DroidComponent, nullptr) << e.frame;
        }
    }
}

TEST(Roster, TwoSelectionsInOneFrameStillLeaveOneModelOnTheHead) {
    GameHarness h(1, seen_all({{"third_slide", 1}, {"bestrec", 99}, {"cur_lvl_txt", 40}}));
    ASSERT_TRUE(h.started()) << h.error();
    h.step(2);
    eng::GameObject* ball = game::Player::Player_alter->BallPlayer;
    const int worn = ball->child_count();  // the droid
    // The handlers are called back to back with no step between them, so both selections fall in
    // the same frame. The later one must win, and the count must equal that with the droid alone:
    // no second model stacked, none lost.
    menu()->football();
    menu()->eight_ball();
    h.step(3);
    EXPECT_EQ(ball->child_count(), worn);
    EXPECT_EQ(h.pref("ch_indx"), ch::k_eight_ball);
    EXPECT_EQ(shown_checks(h), Names{"chk_8ball"});
}

TEST(Roster, AStoredIndexOutsideTheRosterInstallsNothing) {
    GameHarness h(1, {{"ch_indx", 15}});
    ASSERT_TRUE(h.started()) << h.error();
    eng::GameObject* ball = game::Player::Player_alter->BallPlayer;
    const int before = ball->child_count();
    h.step(3);
    // No default character is put on in place of the unknown index, and no check mark is shown
    // either.
    EXPECT_EQ(ball->child_count(), before);
    EXPECT_TRUE(shown_checks(h).empty());
}

TEST(Roster, ThePanelShowsAndHidesAndLeavesTheStartButtonAloneOnceItIsGone) {
    GameHarness h(1);
    ASSERT_TRUE(h.started()) << h.error();
    h.step();
    ASSERT_TRUE(h.press("Select_Character"));
    eng::UiGroup* panel = test::group(h, "Character_panel");
    eng::UiGroup* start = test::group(h, "Taptoplay");
    EXPECT_FLOAT_EQ(panel->alpha, 1.f);
    EXPECT_TRUE(panel->accepts_input());
    EXPECT_TRUE(panel->interactable);
    EXPECT_FLOAT_EQ(start->alpha, 0.f);
    EXPECT_FALSE(start->accepts_input());
    // While the panel covers the menu the start button must refuse the press, or a run would begin
    // behind it.
    EXPECT_FALSE(h.press("StartGame"));

    ASSERT_TRUE(h.press("BackToMMenu"));
    EXPECT_FLOAT_EQ(panel->alpha, 0.f);
    EXPECT_FALSE(panel->accepts_input());
    EXPECT_FALSE(panel->interactable);
    EXPECT_FLOAT_EQ(start->alpha, 1.f);
    EXPECT_TRUE(start->accepts_input());

    // Starting the run removes the start button's object, so the pointer taken above must not be
    // used from here on.
    ASSERT_TRUE(h.press("StartGame"));
    h.step();
    // Called directly, not through a press, to reach the handlers after the button is gone.
    // Neither may fail on its absence or bring it back.
    menu()->Select_Character();
    menu()->BackToMMenu();
    EXPECT_EQ(h.find("Taptoplay"), nullptr);
}

}  // namespace
