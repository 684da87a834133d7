// What the screen UI draws with. Coordinates are reference view pixels (origin bottom left);
// the back end maps them into the letterboxed window. Colours are straight (not
// premultiplied) alpha, with every group alpha already applied.
#pragma once
#include <string_view>

#include "platform/ui/sprite.h"
#include "platform/ui/ui_geometry.h"
#include "platform/ui/ui_text.h"

namespace eng {

class UiPainter {
public:
    virtual ~UiPainter() = default;
    // A filled rectangle, corners rounded by radius (0: square).
    virtual void fill(const Rect& r, const Color& c, float corner_radius) = 0;
    // A picture stretched over r, showing the part uv0..uv1 of the glyph (0..1, v up).
    virtual void picture(const Rect& r, Sprite s, Vec2 uv0, Vec2 uv1, const Color& tint) = 0;
    // Text laid out inside r by the style's alignment; font_size is already scaled.
    virtual void text(const Rect& r, std::string_view utf8, const TextStyle& style, const Color& c) = 0;
};

}  // namespace eng
