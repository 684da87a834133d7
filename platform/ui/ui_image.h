// A picture (an emoji glyph) or, with no sprite, a plain colour panel, optionally with
// rounded corners. fill_amount shows only the left part (0..1), for meters.
//
// Scene fields: "sprite" (see Sprite), "color", "fill_amount" (default 1),
// "corner_radius" (reference pixels, default 0), "preserve_aspect" (default true for
// pictures: the glyph keeps its shape, centred in the rectangle).
// Disabling the component hides the image.
#pragma once
#include "platform/ui/sprite.h"
#include "platform/ui/ui_graphic.h"

namespace eng {

class UiImage : public UiGraphic {
public:
    Sprite sprite;
    float fill_amount = 1;  // clamped to 0..1 when drawn
    float corner_radius = 0;
    bool preserve_aspect = true;

    static void reflect();
};

}  // namespace eng
