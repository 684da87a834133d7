/*
 * Finds where a UI element lies by starting from a root rectangle and going down one child at a
 * time. Each step yields an unscaled rectangle, laid out in the parent's unscaled rectangle, and a
 * map to the view in which the scales build up. Steady layout and press feedback share the same
 * step and differ only in the button's extra scale.
 */
#include "platform/ui/ui_rect.h"

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"

namespace eng {

Rect UiRect::layout_in(const Rect& parent) const {
    Vec2 psize = parent.size();
    Vec2 a0 = parent.min + anchor_min * psize;
    Vec2 a1 = parent.min + anchor_max * psize;
    // In a parent from 0 to 200, anchors 0 and 1 with size_delta -20 and pivot 0.5 give size 180,
    // at 100 and lo 10, so the element spans 10 to 190. With equal anchors the size is just
    // size_delta.
    Vec2 size = (a1 - a0) + size_delta;
    Vec2 at = a0 + (a1 - a0) * pivot + anchored_position;
    Vec2 lo = at - size * pivot;
    return {lo, lo + size};
}

namespace {

UiLayout layout_step(const GameObject& child, const UiLayout& parent, bool feedback) {
    UiLayout out;
    const UiRect* r = child.get_component<UiRect>();
    out.layout = r ? r->layout_in(parent.layout) : parent.layout;
    Vec2 pivot = r ? r->pivot_point(out.layout) : out.layout.center();
    Vec3 ls = child.transform().local_scale();
    Vec2 s{ls.x, ls.y};
    if (feedback)
        if (const UiButton* b = child.get_component<UiButton>()) s *= b->feedback_scale();
    // The child's scaling about its pivot applies first, then the parent's map. The order matters
    // because the pivot is given in layout space, not view space.
    out.to_view = parent.to_view.then_inner(Affine2::scale_about(pivot, s));
    return out;
}

}  // namespace

UiLayout child_layout(const GameObject& child, const UiLayout& parent) { return layout_step(child, parent, false); }
UiLayout child_layout_with_feedback(const GameObject& child, const UiLayout& parent) {
    return layout_step(child, parent, true);
}

UiLayout root_layout(const GameObject& top) {
    // The canvas supplies its own rectangle, so a UiRect on the same object is not consulted.
    if (const Canvas* c = top.get_component<Canvas>()) return {c->layout_rect(), c->to_view()};
    // Not under a canvas: place it in the whole reference view.
    UiLayout view{{{0, 0}, k_reference_view}, {}};
    return child_layout(top, view);
}

UiLayout compute_layout(const GameObject& obj) {
    std::vector<const GameObject*> chain;
    for (const GameObject* g = &obj; g; g = g->parent()) {
        chain.push_back(g);
        // The nearest Canvas ends the climb, so nothing above it affects the result.
        if (g->get_component<Canvas>()) break;
    }
    UiLayout l = root_layout(*chain.back());
    // The decrement in the test skips the last entry, which root_layout has already handled. A
    // chain of three visits 1 and 0, and a chain of one visits nothing.
    for (size_t i = chain.size() - 1; i-- > 0;) l = child_layout(*chain[i], l);
    return l;
}

Rect UiRect::screen_rect() const { return compute_layout(*game_object()).screen(); }

void UiRect::reflect() {
    registry()
        .add<UiRect>("UiRect")
        .field("anchor_min", &UiRect::anchor_min)
        .field("anchor_max", &UiRect::anchor_max)
        .field("pivot", &UiRect::pivot)
        .field("anchored_position", &UiRect::anchored_position)
        .field("size_delta", &UiRect::size_delta);
}

}  // namespace eng
