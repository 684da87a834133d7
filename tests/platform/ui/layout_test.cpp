/*
 * Checks where UiRect puts an element in the 540 x 960 reference view, and how Letterbox maps
 * between that view and a window of another shape. A rectangle depends on its parent's, so the
 * tests build a small tree in UiWorld and read screen_rect(). The last test joins the two halves:
 * a window pixel is mapped to the view and handed to the UI's hit test. y grows upward in the
 * view, while window pixels count down from the top.
 */
#include <gtest/gtest.h>

#include "tests/platform/ui/ui_test_support.h"

using namespace eng;
using uitest::UiWorld;

namespace {

struct AnchorCase {
    const char* what;
    Vec2 anchor_min, anchor_max, pivot, pos, size_delta;
    Rect expected;
};

class UiRectAnchors : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(UiRectAnchors, PlaceTheElementInTheReferenceView) {
    const AnchorCase& c = GetParam();
    UiWorld w;
    GameObject* g = w.scene.create_object("E", &w.canvas->transform());
    auto* r = g->add_component<UiRect>();
    r->anchor_min = c.anchor_min;
    r->anchor_max = c.anchor_max;
    r->pivot = c.pivot;
    r->anchored_position = c.pos;
    r->size_delta = c.size_delta;
    // Size is the anchors' span of the parent plus size_delta, and the pivot sits at its own
    // fraction of that span, moved by the anchored position. For the top bar, the width is 540 -
    // 80 = 460 and the pivot is at (270, 950), so x runs from 270 - 230 = 40 to 500 and y from 950
    // - 60 = 890 to 950.
    Rect got = r->screen_rect();
    EXPECT_FLOAT_EQ(got.min.x, c.expected.min.x) << c.what;
    EXPECT_FLOAT_EQ(got.min.y, c.expected.min.y) << c.what;
    EXPECT_FLOAT_EQ(got.max.x, c.expected.max.x) << c.what;
    EXPECT_FLOAT_EQ(got.max.y, c.expected.max.y) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    ReferenceView, UiRectAnchors,
    ::testing::Values(
        AnchorCase{"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {{220, 455}, {320, 505}}},
        AnchorCase{"top-right corner, pivot at its own corner",
                   {1, 1},
                   {1, 1},
                   {1, 1},
                   {-10, -20},
                   {80, 80},
                   {{450, 860}, {530, 940}}},
        AnchorCase{"bottom-left, offset up", {0, 0}, {0, 0}, {0, 0}, {20, 30}, {60, 40}, {{20, 30}, {80, 70}}},
        AnchorCase{"full screen stretch", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {{0, 0}, {540, 960}}},
        AnchorCase{"top bar stretched across, 40 px inset",
                   {0, 1},
                   {1, 1},
                   {.5f, 1},
                   {0, -10},
                   {-80, 60},
                   {{40, 890}, {500, 950}}}));

TEST(UiRect, ChildrenLayInTheirParentAndFollowItsScaleAboutThePivot) {
    UiWorld w;
    GameObject* panel = w.element("Panel", {.5f, .5f}, {0, 0}, {200, 200});
    GameObject* child = w.element("Child", {1, 1}, {0, 0}, {20, 20}, panel);
    // With this pivot the child's top-right corner meets the panel's at (370, 580). At half scale
    // that corner is 50 rather than 100 from the panel's centre, at (320, 530), and the child's 20
    // becomes 10.
    child->get_component<UiRect>()->pivot = {1, 1};
    EXPECT_EQ(child->get_component<UiRect>()->screen_rect(), (Rect{{350, 560}, {370, 580}}));

    panel->transform().set_local_scale({0.5f, 0.5f, 1});  // pulse: shrinks toward the panel's centre
    EXPECT_EQ(panel->get_component<UiRect>()->screen_rect(), (Rect{{220, 430}, {320, 530}}));
    EXPECT_EQ(child->get_component<UiRect>()->screen_rect(), (Rect{{310, 520}, {320, 530}}));
}

TEST(UiRect, ObjectWithoutRectFillsItsParent) {
    UiWorld w;
    GameObject* panel = w.element("Panel", {0, 0}, {10, 10}, {100, 100});
    panel->get_component<UiRect>()->pivot = {0, 0};
    GameObject* plain = w.scene.create_object("Plain", &panel->transform());
    GameObject* inner = w.element("Inner", {0, 0}, {0, 0}, {10, 10}, plain);
    inner->get_component<UiRect>()->pivot = {0, 0};
    // Falling back to the canvas instead of the panel would put this at (0, 0).
    EXPECT_EQ(inner->get_component<UiRect>()->screen_rect(), (Rect{{10, 10}, {20, 20}}));
}

struct WindowCase {
    Vec2 window;
    Vec2 offset;
    float scale;
};

class LetterboxFit : public ::testing::TestWithParam<WindowCase> {};

TEST_P(LetterboxFit, MapsWindowPixelsToTheReferenceViewAndBack) {
    const WindowCase& c = GetParam();
    // The smaller ratio wins so that the view fits whole: for 1920 x 1080, min(1920 / 540, 1080 /
    // 960) = 1.125, and the side bars are (1920 - 607.5) / 2 = 656.25 wide.
    Letterbox lb = Letterbox::fit(c.window);
    EXPECT_FLOAT_EQ(lb.scale, c.scale);
    EXPECT_FLOAT_EQ(lb.offset.x, c.offset.x);
    EXPECT_FLOAT_EQ(lb.offset.y, c.offset.y);
    // The view's top-left corner in SDL pixels (origin top left) is the reference (0, 960).
    Vec2 top_left_px{c.offset.x, c.window.y - c.offset.y - 960 * c.scale};
    Vec2 ref = lb.window_to_reference(top_left_px);
    EXPECT_NEAR(ref.x, 0, 1e-3);
    EXPECT_NEAR(ref.y, 960, 1e-3);
    Vec2 back = lb.reference_to_window({270, 480});
    EXPECT_NEAR(back.x, c.window.x / 2, 1e-3);
    EXPECT_NEAR(back.y, c.window.y / 2, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Windows, LetterboxFit,
                         ::testing::Values(WindowCase{{540, 960}, {0, 0}, 1}, WindowCase{{1080, 1920}, {0, 0}, 2},
                                           WindowCase{{1000, 960}, {230, 0}, 1},  // bars left and right
                                           WindowCase{{540, 1200}, {0, 120}, 1},  // bars top and bottom
                                           WindowCase{{1920, 1080}, {656.25f, 0}, 1.125f}));

TEST(Letterbox, MinimisedWindowDoesNotDivideByZero) {
    // A plain fit to 0 x 0 gives scale 0, and mapping a pixel back by that would yield infinity or
    // NaN.
    Letterbox lb = Letterbox::fit({0, 0});
    Vec2 p = lb.window_to_reference({10, 10});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(Letterbox, ClickInAWideWindowHitsTheAnchoredButton) {
    UiWorld w;
    // A settings button in the top-right corner of the view.
    UiButton* b = w.button("Options", {1, 1}, {-50, -50}, {80, 80});
    // Landscape window 1920x1080: the 9:16 view is 607.5 px wide, centred, scale 1.125.
    Letterbox lb = Letterbox::fit({1920, 1080});
    Vec2 px = lb.reference_to_window({490, 910});  // the button's centre
    EXPECT_NEAR(px.x, 656.25f + 490 * 1.125f, 1e-3);
    // The view ends at pixel 656.25 + 607.5 = 1263.75, so x 1900 below maps to about 1105.6, past
    // the view's 540.
    EXPECT_EQ(w.ui.hit_test(w.scene, lb.window_to_reference(px)).button, b);
    // The same pixel row at the window's right edge is in the bar: nothing there.
    EXPECT_FALSE(w.ui.hit_test(w.scene, lb.window_to_reference({1900, px.y})));
}

}  // namespace
