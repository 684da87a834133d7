// The root of a screen UI tree, and the letterbox that fits the 9:16 reference view into a
// window of any shape.
//
// A Canvas object's descendants are laid out inside its reference rectangle (540x960 unless
// the scene says otherwise), which is fitted into the 540x960 view. Canvases draw in
// ascending sort_order (then scene order); later ones are on top and are hit first.
#pragma once
#include "platform/core/component.h"
#include "platform/ui/ui_geometry.h"

namespace eng {

inline constexpr Vec2 k_reference_view{540, 960};

// Maps between window pixels (SDL: origin top left, y down) and the reference view
// (origin bottom left, y up), with bars on the two long sides that do not fit.
struct Letterbox {
    Vec2 window{540, 960};
    Vec2 offset{0, 0};  // window pixels (bottom-left origin) of the view's bottom-left corner
    float scale = 1;    // window pixels per reference pixel

    static Letterbox fit(Vec2 window_size, Vec2 reference = k_reference_view);
    Vec2 window_to_reference(Vec2 window_px) const;
    Vec2 reference_to_window(Vec2 ref) const;
    // The view's rectangle in window pixels, bottom-left origin (a GL viewport).
    Rect viewport() const { return {offset, offset + k_reference_view * scale}; }
};

class Canvas : public Component {
public:
    Vec2 reference_resolution = k_reference_view;
    int sort_order = 0;

    // Maps this canvas's layout space to the reference view (uniform fit, centred).
    Affine2 to_view() const;
    Rect layout_rect() const { return {{0, 0}, reference_resolution}; }

    static void reflect();
};

}  // namespace eng
