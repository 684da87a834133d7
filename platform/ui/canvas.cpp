/*
 * Fits one rectangle inside another, centred and with a uniform scale, for windows and canvases.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/core/reflect.h"

namespace eng {

Letterbox Letterbox::fit(Vec2 window_size, Vec2 reference) {
    Letterbox lb;
    lb.window = window_size;
    // A minimised window reports 0x0: keep an identity map rather than divide by zero.
    if (window_size.x <= 0 || window_size.y <= 0 || reference.x <= 0 || reference.y <= 0) return lb;
    // The smaller ratio keeps the whole view visible: a 1080x1080 window gives min(2, 1.125) =
    // 1.125, so the view is 607.5 wide with bars of 236.25.
    lb.scale = std::min(window_size.x / reference.x, window_size.y / reference.y);
    lb.offset = (window_size - reference * lb.scale) * 0.5f;
    return lb;
}

Vec2 Letterbox::window_to_reference(Vec2 px) const {
    // y is flipped before the offset is subtracted, because the offset is measured from the bottom
    // left.
    Vec2 bottom_left{px.x, window.y - px.y};
    return (bottom_left - offset) / scale;
}

Vec2 Letterbox::reference_to_window(Vec2 ref) const {
    Vec2 bl = offset + ref * scale;
    return {bl.x, window.y - bl.y};
}

Affine2 Canvas::to_view() const {
    Vec2 res = reference_resolution;
    if (res.x <= 0 || res.y <= 0) return {};
    // A 1080x960 canvas gets 0.5 and sits 240 above the view's bottom.
    float s = std::min(k_reference_view.x / res.x, k_reference_view.y / res.y);
    return {(k_reference_view - res * s) * 0.5f, {s, s}};
}

void Canvas::reflect() {
    registry()
        .add<Canvas>("Canvas")
        .field("reference_resolution", &Canvas::reference_resolution)
        .field("sort_order", &Canvas::sort_order);
}

}  // namespace eng
