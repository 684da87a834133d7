/*
 * Feeds scripted touches to the shared input() object and checks what the UI does with them, then
 * checks what is drawn and how scene files bind buttons. A touch test keeps a fixed order:
 * begin_frame(), a touch call, then UiSystem::update(), after which input() tells whether the
 * touch was taken or left to steer the game. UiWorld clears input() when made and when destroyed,
 * so a touch still down at the end of one test does not reach the next. Draw tests read the calls
 * that RecordingPainter stored, in tree order.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/scene_file/scene_builder.h"
#include "platform/ui/ui_slider.h"
#include "tests/platform/ui/ui_test_support.h"

using namespace eng;
using uitest::UiWorld;

namespace {

TEST(UiSystem, TapOnButtonPressesItOnReleaseAndDoesNotSteer) {
    UiWorld w;
    // Centred on the 540 x 960 canvas, the button covers x 170 to 370 and y 430 to 530, so the tap
    // at (300, 470) lands inside.
    w.button("Play", {.5f, .5f}, {0, 0}, {200, 100});

    input().begin_frame();
    input().tap_now({300, 470});
    w.ui.update(w.scene, input());
    // The frame the touch began: taken by the UI, so the game sees no steering tap.
    EXPECT_FALSE(input().any_touch_began());
    EXPECT_TRUE(input().steering_touches().empty());
    EXPECT_EQ(w.menu->starts, 0);

    w.frame();  // released
    EXPECT_EQ(w.menu->starts, 1);
    // A further frame without a touch must not run the click again.
    w.frame();
    EXPECT_EQ(w.menu->starts, 1);
}

TEST(UiSystem, TapBesideButtonsIsASteeringTap) {
    UiWorld w;
    w.button("Play", {.5f, .5f}, {0, 0}, {200, 100});
    input().begin_frame();
    input().tap_now({270, 100});
    w.ui.update(w.scene, input());
    EXPECT_TRUE(input().any_touch_began());
    w.frame();
    EXPECT_EQ(w.menu->starts, 0);
}

TEST(UiSystem, ReleasingAfterSlidingOffTheButtonCancelsThePress) {
    UiWorld w;
    w.button("Play", {.5f, .5f}, {0, 0}, {200, 100});
    input().begin_frame();
    input().touch_down(1, {270, 480});
    w.ui.update(w.scene, input());
    EXPECT_TRUE(w.scene.find("Play")->get_component<UiButton>()->held());
    input().begin_frame();
    // y 800 is above the button's top edge at 530. Leaving the button drops held(), and the later
    // release out there runs nothing.
    input().touch_move(1, {270, 800});
    w.ui.update(w.scene, input());
    EXPECT_FALSE(w.scene.find("Play")->get_component<UiButton>()->held());
    input().begin_frame();
    input().touch_up(1, {270, 800});
    w.ui.update(w.scene, input());
    EXPECT_EQ(w.menu->starts, 0);
}

TEST(UiSystem, LaterSiblingIsOnTopAndTakesTheTouch) {
    UiWorld w;
    // Both buttons share a centre: Under covers x 170 to 370, Over x 220 to 320. The tap at x 270
    // is inside both and goes to the one created last.
    w.button("Under", {.5f, .5f}, {0, 0}, {200, 200}, "Select_Character");
    w.button("Over", {.5f, .5f}, {0, 0}, {100, 100}, "StartGame");
    w.tap({270, 480});
    EXPECT_EQ(w.menu->starts, 1);
    EXPECT_TRUE(w.menu->selected.empty());
    w.tap({190, 480});  // only the larger one is there
    EXPECT_EQ(w.menu->selected.size(), 1u);
}

// One setting of a UiGroup and its outcome. pressed tells whether the click ran, consumed whether
// the touch was withheld from the game. The two differ when a group blocks but is not
// interactable.
struct GroupCase {
    const char* what;
    bool interactable;
    bool blocks;
    bool pressed;
    bool consumed;
};

class GroupInput : public ::testing::TestWithParam<GroupCase> {};

TEST_P(GroupInput, DecidesWhetherTheButtonUnderItCanBePressed) {
    const GroupCase& c = GetParam();
    UiWorld w;
    GameObject* panel = w.element("Panel", {.5f, .5f}, {0, 0}, {10, 10});  // tiny: only its button matters
    auto* g = panel->add_component<UiGroup>();
    g->interactable = c.interactable;
    g->blocks_raycasts = c.blocks;
    w.button("Frame", {.5f, .5f}, {0, 0}, {200, 100}, "StartGame", panel);

    input().begin_frame();
    // x 200 is inside the button (170 to 370) but outside the panel (265 to 275), so the outcome
    // comes from the button under the group's settings.
    input().tap_now({200, 480});
    w.ui.update(w.scene, input());
    EXPECT_EQ(!input().any_touch_began(), c.consumed) << c.what;
    w.frame();
    EXPECT_EQ(w.menu->starts, c.pressed ? 1 : 0) << c.what;
    // press_bound() runs the click itself, so it has to come after the count of starts is checked.
    EXPECT_EQ(w.ui.press_bound(w.scene, "StartGame"), c.pressed) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Groups, GroupInput,
    ::testing::Values(GroupCase{"interactable and blocking: pressed", true, true, true, true},
                      GroupCase{"not interactable: not pressed, touch still taken", false, true, false, true},
                      GroupCase{"not blocking input: the touch passes through to the game", true, false, false, false},
                      GroupCase{"neither", false, false, false, false}));

TEST(UiSystem, FullScreenBlockingPanelTakesTouchesWithoutAButton) {
    UiWorld w;
    GameObject* panel = w.scene.create_object("RetryPanel", &w.canvas->transform());
    auto* g = panel->add_component<UiGroup>();  // no UiRect: fills the canvas
    input().begin_frame();
    input().tap_now({10, 10});
    w.ui.update(w.scene, input());
    EXPECT_FALSE(input().any_touch_began());

    g->blocks_raycasts = false;
    input().begin_frame();
    input().tap_now({10, 10});
    w.ui.update(w.scene, input());
    EXPECT_TRUE(input().any_touch_began());
}

TEST(UiSystem, PanelAboveAButtonShieldsIt) {
    UiWorld w;
    w.button("Play", {.5f, .5f}, {0, 0}, {200, 100});
    // Created after the button, so it lies on top, and without a UiRect it fills the canvas. It
    // has no button of its own, yet the press does not get through.
    w.scene.create_object("Overlay", &w.canvas->transform())->add_component<UiGroup>();
    w.tap({270, 480});
    EXPECT_EQ(w.menu->starts, 0);
}

TEST(UiSystem, InactiveOrDisabledButtonsAreNotThere) {
    UiWorld w;
    UiButton* b = w.button("Play", {.5f, .5f}, {0, 0}, {200, 100});
    // An inactive object is left out of both the hit test and press_bound(). Clearing interactable
    // is weaker: the hit remains, but with pressable false.
    b->game_object()->set_active(false);
    EXPECT_FALSE(w.ui.hit_test(w.scene, {270, 480}));
    EXPECT_FALSE(w.ui.press_bound(w.scene, "StartGame"));
    b->game_object()->set_active(true);
    b->interactable = false;
    EXPECT_TRUE(w.ui.hit_test(w.scene, {270, 480}));  // still takes the touch
    EXPECT_FALSE(w.ui.hit_test(w.scene, {270, 480}).pressable);
    EXPECT_FALSE(b->accepts_input());
}

TEST(UiSystem, ButtonDestroyedByItsOwnPressIsNotPressedAgain) {
    struct Destroyer : Component {
        int calls = 0;
        // Destroys the object that owns the button while that button's click is still running.
        void Go() {
            ++calls;
            scene().destroy(game_object());
        }
    };
    uitest::register_all();
    // The registry outlives the test, so the type is added only if it is not there yet, as when
    // tests are repeated in one process.
    if (!registry().find("Destroyer")) registry().add<Destroyer>("Destroyer").op("Go", &Destroyer::Go);
    UiWorld w;
    UiButton* b = w.button("Start", {.5f, .5f}, {0, 0}, {200, 100});
    auto* d = b->game_object()->add_component<Destroyer>();
    // Replaces the StartGame call that button() bound, so Go is the one call left.
    b->on_click = {{b->game_object(), "Go", {}}};
    w.tap({270, 480});
    EXPECT_EQ(d->calls, 1);
    EXPECT_FALSE(w.ui.press_bound(w.scene, "Go"));  // gone from the tree at once
    w.scene.flush_destroyed();
    w.tap({270, 480});
    EXPECT_EQ(d->calls, 1);
}

TEST(UiSlider, ClampsItsValueAndDrawsTheFillToIt) {
    UiWorld w;
    GameObject* meter = w.element("ProgressMeter", {.5f, 1}, {0, -40}, {400, 20});
    GameObject* fill = w.scene.create_object("Fill", &meter->transform());
    auto* fr = fill->add_component<UiRect>();
    fr->anchor_min = {0, 0};
    fr->anchor_max = {1, 1};
    fr->pivot = {0, 0.5f};
    fr->size_delta = {0, 0};
    auto* s = meter->add_component<UiSlider>();
    s->fill = fill;

    struct Case {
        float in, value;
    };
    // The range starts as 0 to 1: 1.7 clamps to 1 and -3 to 0, and NaN, which compares false with
    // both ends, becomes 0. The meter covers x 70 to 470; the fill keeps its left edge at 70 and
    // takes the value's share of the 400, so 0.25 gives a width of 100.
    for (Case c : {Case{0.25f, 0.25f}, Case{1.7f, 1}, Case{-3, 0}, Case{std::nanf(""), 0}, Case{1, 1}}) {
        s->set_value(c.in);
        EXPECT_FLOAT_EQ(s->value(), c.value) << c.in;
        Rect fill_rect = fr->screen_rect();
        EXPECT_FLOAT_EQ(fill_rect.size().x, 400 * c.value) << c.in;
        EXPECT_FLOAT_EQ(fill_rect.min.x, 70) << c.in;
    }
    // The share counts from the low end: (15 - 10) / (20 - 10) = 0.5.
    s->set_range(10, 20);
    s->set_value(15);
    EXPECT_FLOAT_EQ(s->normalized_value(), 0.5f);
    // A non-interactable slider ignores touches (and lets them steer).
    input().begin_frame();
    // The tap is on the meter. A slider that followed it would move to 10 + 10 * (400 - 70) / 400
    // = 18.25, so the unchanged 15 shows that it was ignored.
    input().tap_now({400, 920});
    w.ui.update(w.scene, input());
    EXPECT_FLOAT_EQ(s->value(), 15);
    EXPECT_TRUE(input().any_touch_began());
}

TEST(UiSlider, InteractableSliderFollowsTheDraggingTouch) {
    UiWorld w;
    GameObject* meter = w.element("Volume", {.5f, .5f}, {0, 0}, {400, 40});  // x 70..470
    auto* s = meter->add_component<UiSlider>();
    s->interactable = true;
    input().begin_frame();
    // (170 - 70) / 400 = 0.25 of the range from 0 to 1.
    input().touch_down(7, {170, 480});
    w.ui.update(w.scene, input());
    EXPECT_FLOAT_EQ(s->value(), 0.25f);
    input().begin_frame();
    // The slider keeps following touch 7 although y 300 is well outside the meter's 460 to 500. x
    // 600 would give 530 / 400 = 1.325.
    input().touch_move(7, {600, 300});  // off the end: clamps
    w.ui.update(w.scene, input());
    EXPECT_FLOAT_EQ(s->value(), 1);
}

TEST(UiDraw, GroupAlphaMultipliesDownTheTreeAndZeroHidesTheSubtree) {
    UiWorld w;
    GameObject* outer = w.element("Outer", {.5f, .5f}, {0, 0}, {300, 300});
    // Alphas multiply: the two groups leave 0.5 * 0.5 = 0.25, so the image's 0.8 becomes 0.2 and
    // the label, whose own alpha is 1, comes out at 0.25.
    outer->add_component<UiGroup>()->alpha = 0.5f;
    GameObject* inner = w.element("Inner", {.5f, .5f}, {0, 0}, {200, 200}, outer);
    inner->add_component<UiGroup>()->alpha = 0.5f;
    auto* img = inner->add_component<UiImage>();
    img->set_color({1, 0, 0, 0.8f});
    GameObject* label = w.element("Label", {.5f, .5f}, {0, 0}, {100, 50}, inner);
    label->add_component<UiText>()->set_text("Total: 12");

    uitest::RecordingPainter p;
    w.ui.draw(w.scene, p);
    ASSERT_EQ(p.drawn.size(), 2u);
    EXPECT_EQ(p.drawn[0].kind, uitest::Drawn::Fill);  // tree order: the panel, then its label
    EXPECT_FLOAT_EQ(p.drawn[0].color.a, 0.8f * 0.25f);
    EXPECT_EQ(p.drawn[1].text, "Total: 12");
    EXPECT_FLOAT_EQ(p.drawn[1].color.a, 0.25f);

    outer->get_component<UiGroup>()->alpha = 0;
    // The painter appends to drawn, so the first pass has to be cleared before the second is
    // judged.
    p.drawn.clear();
    w.ui.draw(w.scene, p);
    EXPECT_TRUE(p.drawn.empty());
}

TEST(UiDraw, AnOpaquePanelOverTheWholeViewHidesWhatLiesUnderIt) {
    UiWorld w;
    w.element("Menu", {.5f, .5f}, {0, 0}, {200, 100})->add_component<UiText>()->set_text("Play");
    GameObject* panel = w.element("Loading", {.5f, .5f}, {0, 0}, {540, 960});
    auto* bg = panel->add_component<UiImage>();
    bg->set_color({0.1f, 0.2f, 0.3f, 1});
    w.element("Label", {.5f, .5f}, {0, 0}, {300, 60}, panel)->add_component<UiText>()->set_text("Loading...");
    uitest::RecordingPainter p;
    w.ui.draw(w.scene, p);
    ASSERT_EQ(p.drawn.size(), 2u) << "the menu under the panel is left out";
    EXPECT_EQ(p.drawn[0].kind, uitest::Drawn::Fill);
    EXPECT_EQ(p.drawn[1].text, "Loading...");
    // A panel that lets anything through hides nothing.
    for (auto see_through : {+[](UiImage* i) {
                                 // Alpha 0.9, rounded corners or a fill of 0.99 each leave the
                                 // menu partly visible, so it must be drawn again. Unary plus
                                 // turns the lambdas into plain function pointers, which gives the
                                 // braced list one element type.
                                 i->set_color({0.1f, 0.2f, 0.3f, 0.9f});
                             },
                             +[](UiImage* i) { i->corner_radius = 8; }, +[](UiImage* i) { i->fill_amount = 0.99f; }}) {
        UiImage* img = w.element("Panel", {.5f, .5f}, {0, 0}, {540, 960})->add_component<UiImage>();
        // The opaque first panel must be off, or it would go on hiding the menu.
        panel->set_active(false);
        see_through(img);
        p.drawn.clear();
        w.ui.draw(w.scene, p);
        EXPECT_EQ(p.drawn.front().text, "Play");
        img->game_object()->set_active(false);
    }
}

TEST(UiDraw, HeldButtonShrinksAndFillAmountClipsTheMeter) {
    UiWorld w;
    UiButton* b = w.button("Play", {.5f, .5f}, {0, 0}, {200, 100});
    b->game_object()->add_component<UiImage>();
    GameObject* bar = w.element("Bar", {0, 0}, {0, 0}, {100, 10});
    bar->get_component<UiRect>()->pivot = {0, 0};
    bar->add_component<UiImage>()->fill_amount = 0.3f;

    input().begin_frame();
    input().touch_down(1, {270, 480});
    w.ui.update(w.scene, input());
    uitest::RecordingPainter p;
    w.ui.draw(w.scene, p);
    ASSERT_EQ(p.drawn.size(), 2u);
    EXPECT_FLOAT_EQ(p.drawn[0].rect.size().x, 200 * b->press_scale);
    // 0.3 of the bar's 100 is 30, compared with a tolerance because 0.3f is not exact.
    EXPECT_NEAR(p.drawn[1].rect.size().x, 30, 1e-4);
    EXPECT_EQ(p.drawn[1].rect.min, (Vec2{0, 0}));
    // The steady rectangle is what touches test against.
    EXPECT_EQ(b->game_object()->get_component<UiRect>()->screen_rect().size().x, 200);
}

// Controls bound in a scene file: field names, the call list and its argument.
const char* k_menu_scene = R"({
  "objects": [
    { "name": "Menu", "components": [ { "type": "FakeMenu" } ] },
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Basketball", "components": [
          { "type": "UiRect", "anchor_min": [0, 0], "anchor_max": [0, 0], "pivot": [0, 0], "size_delta": [100, 100] },
          { "type": "UiImage", "sprite": "U+1F3C0", "color": "#ffffffff" },
          { "type": "UiGroup", "alpha": 1, "interactable": true, "blocks_raycasts": true },
          { "type": "UiButton", "on_click": [ { "target": "Menu", "op": "Select_Character", "arg": 3 },
                                              { "target": "Menu", "op": "StartGame" } ] } ] } ] }
  ]
})";

TEST(UiButton, SceneBoundCallsRunWithTheirIntegerArgument) {
    uitest::register_all();
    SceneBuilder b(parse_scene_desc(k_menu_scene, "menu.json", "."));
    Scene s;
    b.load(s);
    UiSystem ui;
    EXPECT_EQ(s.find("Basketball")->get_component<UiImage>()->sprite, Sprite(0x1F3C0));
    // One call runs the button's whole on_click list, so pressing by the first operation's name
    // also counts a start.
    ASSERT_TRUE(ui.press_bound(s, "Select_Character"));
    auto* menu = s.find("Menu")->get_component<uitest::FakeMenu>();
    EXPECT_EQ(menu->selected, std::vector<int>{3});
    EXPECT_EQ(menu->starts, 1);
    EXPECT_FALSE(ui.press_bound(s, "NoSuchOp"));
}

TEST(UiButton, SceneBindingToAMissingOperationIsRefusedAtLoad) {
    uitest::register_all();
    std::string text = k_menu_scene;
    text.replace(text.find("\"StartGame\""), 11, "\"StartGam\"");
    try {
        SceneBuilder b(parse_scene_desc(text, "menu.json", "."));
        Scene s;
        b.load(s);
        FAIL() << "loaded a button bound to a missing operation";
    } catch (const SceneError& e) {
        // The message has to name the file, the object and the bad operation, so that a wrong
        // binding can be found from the text alone.
        std::string msg = e.what();
        EXPECT_NE(msg.find("menu.json"), std::string::npos) << msg;
        EXPECT_NE(msg.find("Basketball"), std::string::npos) << msg;
        EXPECT_NE(msg.find("StartGam"), std::string::npos) << msg;
    }
}

}  // namespace
