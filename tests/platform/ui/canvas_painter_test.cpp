/*
 * Checks how CanvasPainter places text within a rectangle, then sends a panel through
 * UiSystem::draw into a Canvas2D and reads the vertices back. No window is opened, so positions
 * are compared in units of the 540 x 960 reference view.
 */
#include "platform/ui/canvas_painter.h"

#include <gtest/gtest.h>

#include "platform/render/canvas_2d.h"
#include "tests/platform/ui/ui_test_support.h"

using namespace eng;
using uitest::UiWorld;

namespace {

TEST(CanvasPainter, AnchorsTextAtTheAlignedPointOfItsRectangle) {
    // y grows upward, so Top picks the larger y: Left and Top give (100, 260), and Middle gives
    // (200 + 260) / 2 = 230.
    Rect r{{100, 200}, {300, 260}};
    struct Case {
        AlignH h;
        AlignV v;
        Vec2 at, align;
    };
    for (Case c : {Case{AlignH::Left, AlignV::Top, {100, 260}, {0, 1}},
                   Case{AlignH::Center, AlignV::Middle, {200, 230}, {0.5f, 0.5f}},
                   Case{AlignH::Right, AlignV::Bottom, {300, 200}, {1, 0}}}) {
        TextStyle st;
        st.align_h = c.h;
        st.align_v = c.v;
        EXPECT_EQ(CanvasPainter::anchor(r, st), c.at);
        EXPECT_EQ(CanvasPainter::alignment(st), c.align);
    }
}

TEST(CanvasPainter, UiPanelsReachTheBatcherInReferencePixels) {
    UiWorld w;
    GameObject* panel = w.element("Panel", {0, 0}, {0, 0}, {540, 100});
    panel->get_component<UiRect>()->pivot = {0, 0};
    panel->add_component<UiImage>()->set_color({0.2f, 0.4f, 0.6f, 1});
    Canvas2D canvas;
    w.ui.draw(w.scene, canvas);
    ASSERT_FALSE(canvas.vertices().empty());
    // Starts inverted so that the first vertex replaces both corners.
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (auto& v : canvas.vertices()) {
        lo = glm::min(lo, v.pos);
        hi = glm::max(hi, v.pos);
        EXPECT_FLOAT_EQ(v.color.b, 0.6f);
    }
    EXPECT_EQ(lo, (Vec2{0, 0}));
    EXPECT_EQ(hi, (Vec2{540, 100}));
}

}  // namespace
