// The menu flow through the real scene: starting a run, the first-run tutorial, retry, the
// options button and the progress meter.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/chain/path_generator.h"
#include "game/player/player.h"
#include "platform/core/time.h"
#include "platform/net/open_url.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"
#include "tests/game/menu/menu_helpers.h"

namespace {

using test::GameHarness;
using test::menu;

// Starts from an empty store, so the first-play flag seen after the press was written by the press
// itself.
TEST(MenuFlow, StartingTheRunLetsTheHeadRollAndFollows) {
    GameHarness h(1);
    ASSERT_TRUE(h.started()) << h.error();
    h.run_for(0.6f);
    ASSERT_TRUE(h.press("StartGame"));
    EXPECT_TRUE(menu()->StartgameBool);
    EXPECT_EQ(h.pref("frsply"), 1);
    // The flag is kept twice, in the store and in the menu's own field, and both have to change
    // together.
    EXPECT_EQ(menu()->firstPlay, 1);
    game::Player* p = game::Player::Player_alter;
    EXPECT_TRUE(p->AllowToRoll);
    EXPECT_FALSE(p->Camfix);
    EXPECT_EQ(PathGenerator::alter_addpath->Score_record, 0);
    // The button's object still exists while its own press is being handled; one step lets its
    // removal take effect, after which neither find() nor press() reaches it.
    h.step();
    // The start button is gone; its own actions never run again.
    EXPECT_EQ(h.find("Taptoplay"), nullptr);
    EXPECT_FALSE(h.press("StartGame"));
}

TEST(MenuFlow, TheProgressMeterIsLeftAloneBeforeTheStartThenFillsFromZero) {
    // A total of 40 and third_slide at 1 keep the tutorial away, which would otherwise hide the
    // meter and stop the run.
    GameHarness h(1, {{"third_slide", 1}, {"bestrec", 40}, {"cur_lvl_txt", 3}, {"frsply", 1}});
    ASSERT_TRUE(h.started()) << h.error();
    eng::UiSlider* meter = menu()->ProgressMeter;
    ASSERT_NE(meter, nullptr);
    // An arbitrary mark: if the menu wrote the meter before the start, the value would no longer
    // be 0.42 after a second.
    meter->set_value(0.42f);
    h.run_for(1.f);
    EXPECT_FLOAT_EQ(meter->value(), 0.42f);
    ASSERT_TRUE(h.press("StartGame"));
    h.step();
    EXPECT_NEAR(meter->value(), 0.f, 0.01f);
    EXPECT_FLOAT_EQ(test::group(h, "progress")->alpha, 1.f);
    float last = meter->value();
    // Four samples over two seconds must rise strictly and still stay short of full, so a meter
    // that jumps to the end or stalls fails.
    for (int i = 0; i < 4; ++i) {
        h.run_for(0.5f);
        EXPECT_GT(meter->value(), last);
        last = meter->value();
    }
    EXPECT_LT(last, 1.f);
}

TEST(MenuFlow, AFirstRunShowsTheHandThenTheHelpSlideAndResumesAtSpeedSix) {
    GameHarness h(1);
    ASSERT_TRUE(h.started()) << h.error();
    h.run_for(0.5f);
    ASSERT_TRUE(h.press("StartGame"));
    // Game time at the press. The waits below are absolute times counted from it, so the frames
    // stepped in between do not add up to a drift.
    const float start = eng::time().time();
    h.step();
    EXPECT_EQ(test::animator(h, "Tap_hand")->current_state(), "hand");
    // The flag is written when the slide opens, not when the run starts; it is checked again just
    // before 1.5 s.
    EXPECT_EQ(h.pref("third_slide"), 0);

    // 1.45 s and 1.55 s bracket the opening of the slide at 1.5 s.
    test::run_until(h, start + 1.45f);
    EXPECT_EQ(h.pref("third_slide"), 0);
    EXPECT_TRUE(game::Player::Player_alter->enabled());
    test::run_until(h, start + 1.55f);
    EXPECT_EQ(h.pref("third_slide"), 1);
    eng::Animator* slide = test::animator(h, "Tutorial_slide");
    EXPECT_EQ(slide->current_state(), "tap_slide_help");
    EXPECT_FLOAT_EQ(slide->speed(), 3.f);
    // Disabling the player component is what stops the steering under the slide.
    EXPECT_FALSE(game::Player::Player_alter->enabled());
    // The hand's animator and image are both off; stopping the animation alone would leave the
    // hand drawn over the slide.
    EXPECT_FALSE(test::animator(h, "Tap_hand")->enabled());
    EXPECT_FALSE(test::image(h, "Tap_hand")->enabled());
    EXPECT_TRUE(menu()->slide->child(0)->get_component<eng::UiText>()->enabled());
    EXPECT_FLOAT_EQ(test::group(h, "progress")->alpha, 0.f);

    // The slide has to be on screen to be closed; close it well after the pending hands ran out.
    test::run_until(h, start + 3.2f);
    ASSERT_TRUE(h.press("close_slide"));
    const float closed = eng::time().time();
    // Steering returns at the press itself, while speed and progress meter are checked later, at
    // 0.62 s, when the slide has moved away.
    EXPECT_TRUE(game::Player::Player_alter->enabled());
    test::run_until(h, closed + 0.32f);
    EXPECT_EQ(slide->current_state(), "tap_slide_help_back");
    EXPECT_TRUE(menu()->stop_slide);
    test::run_until(h, closed + 0.62f);
    EXPECT_FLOAT_EQ(PathGenerator::alter_addpath->ShiftSpeed, 6.f);
    EXPECT_FLOAT_EQ(test::group(h, "progress")->alpha, 1.f);
    // A further second shows that nothing left pending plays the opening animation again.
    h.run_for(1.f);
    EXPECT_EQ(slide->current_state(), "tap_slide_help_back");
}

// However soon "GOT IT" is pressed, the slide stays closed, and whenever it is on screen the
// run is stopped under it.
class QuickClose : public testing::TestWithParam<float> {};

// The parameter is how long the slide stays open, in game seconds. The test goes through three
// stages: wait for the slide, hold it open, then watch for a reopening after the close.
TEST_P(QuickClose, TheSlideNeverReopensAndTheRunNeverGoesOnUnderIt) {
    GameHarness h(1);
    ASSERT_TRUE(h.started()) << h.error();
    h.run_for(0.5f);
    ASSERT_TRUE(h.press("StartGame"));
    const float start = eng::time().time();
    eng::Animator* slide = test::animator(h, "Tutorial_slide");
    game::Player* player = game::Player::Player_alter;
    while (slide->current_state() != "tap_slide_help" && eng::time().time() < start + 3.f) h.step();
    // The wait above also ends after 3 s without a slide; this tells that case apart from a real
    // opening.
    ASSERT_EQ(slide->current_state(), "tap_slide_help");
    // The end time is worked out once, and h.step() is what moves the clock, so the loop needs no
    // increment.
    for (const float until = eng::time().time() + GetParam(); eng::time().time() < until;) {
        h.step();
        EXPECT_FALSE(player->enabled()) << "steering under the open slide";
    }
    ASSERT_TRUE(h.press("close_slide"));
    // The result is ignored on purpose: whether the button still answers does not matter, just
    // that a second press does no harm.
    h.press("close_slide");  // a second tap on GOT IT while it slides away closes nothing more
    int opened_again = 0;
    // Starts from the present state, which may still be the open one right after the press. Only a
    // change into it from another state counts as reopening.
    std::string last = slide->current_state();
    // Past the last pending hand routine (1.5 s after the last frame before the slide opened)
    // and past the slide's own closing.
    const float closed = eng::time().time();
    // The later of two ends applies. Closed after 0.05 s, at about start + 1.55, the watch runs to
    // start + 3.2; closed after 2 s, at about start + 3.5, it runs to about start + 4.2.
    while (eng::time().time() < std::max(start + 3.2f, closed + 0.7f)) {
        h.step();
        const std::string now = slide->current_state();
        if (now == "tap_slide_help" && last != now) ++opened_again;
        if (opened_again > 0) {
            EXPECT_FALSE(player->enabled()) << "steering under a reopened slide";
        }
        last = now;
    }
    EXPECT_EQ(opened_again, 0);
    EXPECT_EQ(slide->current_state(), "tap_slide_help_back");
    // A run that had ended in the meantime would make the checks on steering and speed
    // meaningless, so the test stops here in that case.
    ASSERT_FALSE(PathGenerator::alter_addpath->run_over());
    EXPECT_TRUE(player->enabled()) << "the run goes on once the slide has gone";
    EXPECT_FLOAT_EQ(PathGenerator::alter_addpath->ShiftSpeed, 6.f);
    EXPECT_FLOAT_EQ(test::group(h, "progress")->alpha, 1.f);
}

// With the slide opening at about 1.5 s, the first three close before the 3.2 s mark, while hand
// routines may still be pending; the last closes after it.
INSTANTIATE_TEST_SUITE_P(SecondsAfterOpening, QuickClose, testing::Values(0.05f, 0.5f, 1.1f, 2.f));

TEST(MenuFlow, NoHandAndNoSlideWhenTheTotalIsAboveFive) {
    // 6 is the smallest total above the limit. third_slide is not stored, so the total alone has
    // to hold the tutorial back.
    GameHarness h(1, {{"bestrec", 6}});
    ASSERT_TRUE(h.started()) << h.error();
    h.run_for(0.5f);
    ASSERT_TRUE(h.press("StartGame"));
    h.run_for(3.f);
    // Skipping the tutorial does not mark it as shown, even though 3 s is twice the time it needs
    // to open.
    EXPECT_EQ(h.pref("third_slide"), 0);
    EXPECT_NE(test::animator(h, "Tap_hand")->current_state(), "hand");
    EXPECT_NE(test::animator(h, "Tutorial_slide")->current_state(), "tap_slide_help");
    EXPECT_TRUE(game::Player::Player_alter->enabled());
}

TEST(MenuFlow, RetryStoresTheLargerOfTheRunScoreAndTheTotalThenReloads) {
    struct Case {
        int score, best, stored;
    };
    // Covers the total being larger, the run being larger, and a tie.
    for (Case c : {Case{7, 12, 12}, Case{12, 7, 12}, Case{9, 9, 9}}) {
        // The store starts at 1, which is none of the expected results, so a Retry() that wrote
        // nothing would fail.
        GameHarness h(1, {{"bestrec", 1}});
        ASSERT_TRUE(h.started()) << h.error();
        h.run_for(0.2f);
        menu()->options_open = 77;  // the reloaded menu has the scene's value again
        // Both numbers are set on the generator, since Retry() compares its fields and not the
        // stored total.
        PathGenerator::alter_addpath->Score_record = c.score;
        PathGenerator::alter_addpath->best_Record = c.best;
        menu()->Retry();
        // Checked before stepping: the total is stored within Retry() itself, while the reload
        // shows after the next step.
        EXPECT_EQ(h.pref("bestrec"), c.stored) << c.score << " vs " << c.best;
        h.step();
        EXPECT_NE(menu()->options_open, 77) << "the scene was reloaded";
    }
}

TEST(MenuFlow, TheOptionsButtonOpensAndClosesTheSwitches) {
    GameHarness h(1);
    ASSERT_TRUE(h.started()) << h.error();
    h.step();
    // Sets a known closed state, since the button switches between 0 and 1 according to this
    // field.
    menu()->options_open = 0;
    ASSERT_TRUE(h.press("options_close_open"));
    EXPECT_EQ(menu()->options_open, 1);
    EXPECT_EQ(test::animator(h, "Options_btn")->current_state(), "options_new_anim");
    h.run_for(0.5f);
    ASSERT_TRUE(h.press("options_close_open"));
    EXPECT_EQ(menu()->options_open, 0);
    EXPECT_EQ(test::animator(h, "Options_btn")->current_state(), "options_new_anim_back");
    // Closed, the switches are out of reach.
    h.run_for(0.5f);
    EXPECT_FALSE(h.press("Sound_on_off"));
}

TEST(MenuFlow, TheMenuCameraEasesToTheMiddleBeforeTheStart) {
    GameHarness h(1, {{"third_slide", 1}, {"bestrec", 10}});
    ASSERT_TRUE(h.started()) << h.error();
    h.run_for(0.2f);  // past the start placement
    eng::Transform& cam = eng::Camera::main()->transform();
    // Off centre in x alone, with y and z given so that a change in height would show.
    cam.set_position({2, 21.5f, -25});
    h.step();
    // One frame of 1/60 s covers 8/60 of the remaining distance: 2 - 2 * 8 / 60 is about 1.733.
    // Each further frame leaves 52/60 of the rest, so after another 60 frames about 0.0003
    // remains, within the tolerance below.
    EXPECT_NEAR(cam.position().x, 2.f - 2.f * 8.f / 60.f, 1e-4f);
    EXPECT_FLOAT_EQ(cam.position().y, 21.5f);
    h.run_for(1.f);
    EXPECT_NEAR(cam.position().x, 0.f, 1e-3f);
}

}  // namespace

namespace {

TEST(MenuFlow, TheArtworkLinkOpensTheAddressTheSceneGives) {
    // Declared outside the harness's block because the opener holds a reference to it and must not
    // outlive it.
    std::vector<std::string> opened;
    {
        GameHarness h(1);
        ASSERT_TRUE(h.started()) << h.error();
        // Replaces the opener for the whole process, so no browser starts and the addresses are
        // recorded. The headless opener is put back at the end of the block.
        eng::set_url_opener([&](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        h.run_for(0.6f);
        ASSERT_TRUE(h.press("emojipixels_ws"));
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], menu()->emoji_provider_url);
        // rfind with position 0 matches at the very start or not at all, which makes it a prefix
        // test.
        EXPECT_EQ(opened[0].rfind("https://", 0), 0u);
        // An address that is not a web page is refused before it reaches the opener.
        menu()->emoji_provider_url = "file:///etc/passwd";
        // Called directly on the menu; the count staying at 1 shows that the opener was not
        // reached.
        menu()->emojipixels_ws();
        EXPECT_EQ(opened.size(), 1u);
        eng::set_url_opener(eng::headless_url_opener());
    }
}

}  // namespace
