// Placement of a screen UI element inside its parent's rectangle (anchors, pivot, offset),
// the familiar rect-transform model:
//   anchors   = parent.min + anchor_min/max × parent.size
//   size      = (anchor_max − anchor_min) × parent.size + size_delta
//   pivot at  = lerp(anchors, pivot) + anchored_position
// The element's Transform local scale (x, y) scales it and its children about the pivot, so
// animations can pulse buttons. Rotation and the Transform position are not used by the UI.
// An object under a Canvas without a UiRect fills its parent's rectangle.
//
// Scene fields: "anchor_min", "anchor_max", "pivot", "anchored_position", "size_delta"
// (all [x, y]); defaults: centred anchors and pivot, 100x100.
#pragma once
#include "platform/core/component.h"
#include "platform/ui/ui_geometry.h"

namespace eng {

class Canvas;

class UiRect : public Component {
public:
    Vec2 anchor_min{0.5f, 0.5f};
    Vec2 anchor_max{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchored_position{0, 0};
    Vec2 size_delta{100, 100};

    // The rectangle in this element's layout space, given the parent's layout rectangle.
    Rect layout_in(const Rect& parent) const;
    Vec2 pivot_point(const Rect& layout) const { return layout.min + layout.size() * pivot; }

    // The rectangle in reference view pixels, every ancestor's scale applied (walks up the
    // parents each call: fine for tests and game code, the UI system lays out top-down).
    Rect screen_rect() const;

    static void reflect();
};

// Layout of one object of a UI tree: its rectangle in its own layout space and the map from
// that space to the reference view.
struct UiLayout {
    Rect layout;
    Affine2 to_view;
    Rect screen() const { return to_view.apply(layout); }
};
// Layout of any object: under a Canvas, from the canvas down; elsewhere relative to the
// whole reference view.
UiLayout compute_layout(const GameObject& obj);
// One step down the tree: a child's layout from its parent's.
UiLayout child_layout(const GameObject& child, const UiLayout& parent);
// The same with the press feedback of held buttons (drawing only: hit tests use the steady
// rectangle, so a touch near the edge of a shrinking button still counts).
UiLayout child_layout_with_feedback(const GameObject& child, const UiLayout& parent);
// The layout a tree starts from: a Canvas object's own rectangle, or for an object outside any
// canvas its rectangle inside the whole reference view.
UiLayout root_layout(const GameObject& top);

}  // namespace eng
