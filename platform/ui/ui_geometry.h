// Rectangles and the scale-and-offset maps of the screen UI, in reference pixels of the
// 540x960 view with the origin at the bottom left (the same space as Touch::position).
#pragma once
#include "platform/core/math.h"

namespace eng {

struct Rect {
    Vec2 min{0, 0};
    Vec2 max{0, 0};
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    // Edges count as inside, so a touch on the border of a button presses it.
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool operator==(const Rect&) const = default;
};

// p -> offset + p * scale. UI elements scale, they never rotate.
struct Affine2 {
    Vec2 offset{0, 0};
    Vec2 scale{1, 1};
    Vec2 apply(Vec2 p) const { return offset + p * scale; }
    Rect apply(const Rect& r) const { return {apply(r.min), apply(r.max)}; }
    // this ∘ inner: inner first, then this.
    Affine2 then_inner(const Affine2& inner) const { return {apply(inner.offset), scale * inner.scale}; }
    // Scaling by s about point c.
    static Affine2 scale_about(Vec2 c, Vec2 s) { return {c - c * s, s}; }
};

}  // namespace eng
