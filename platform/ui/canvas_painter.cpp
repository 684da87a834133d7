/*
 * Maps the UI's rectangle-based drawing requests onto Canvas2D calls, and lets UiSystem draw to a
 * canvas by wrapping it in a short-lived painter for its painter-based overload.
 */
#include "platform/ui/canvas_painter.h"

#include "platform/core/scene.h"
#include "platform/render/canvas_2d.h"
#include "platform/ui/ui_system.h"

namespace eng {

void CanvasPainter::fill(const Rect& r, const Color& c, float corner_radius) {
    canvas_.rect(r.min, r.max, c, corner_radius);
}

void CanvasPainter::picture(const Rect& r, Sprite s, Vec2 uv0, Vec2 uv1, const Color& tint) {
    // A code point the emoji font lacks draws nothing; the scene check is the place to catch it.
    canvas_.emoji(r.min, r.max, s.code_point, tint, uv0, uv1);
}

Vec2 CanvasPainter::alignment(const TextStyle& st) {
    // The view's y axis points up, so Top is 1 and Bottom is 0. Center and Middle fall through to
    // 0.5.
    float x = st.align_h == AlignH::Left ? 0.f : st.align_h == AlignH::Right ? 1.f : 0.5f;
    float y = st.align_v == AlignV::Bottom ? 0.f : st.align_v == AlignV::Top ? 1.f : 0.5f;
    return {x, y};
}

Vec2 CanvasPainter::anchor(const Rect& r, const TextStyle& st) {
    Vec2 a = alignment(st);
    // For r from (10, 20) to (110, 60), right and middle give a = (1, 0.5) and the point (110,
    // 40).
    return r.min + r.size() * a;
}

void CanvasPainter::text(const Rect& r, std::string_view utf8, const TextStyle& st, const Color& c) {
    Vec2 at = anchor(r, st);
    Vec2 align = alignment(st);
    // The shadow must come first so the real text covers it. Its outline takes the shadow colour
    // too, which keeps the silhouette in one colour.
    if (st.shadow_offset != Vec2{0, 0} && st.shadow_color.a > 0)
        canvas_.text(at + st.shadow_offset, utf8, st.font_size, st.shadow_color, align, st.outline_width,
                     st.shadow_color);
    canvas_.text(at, utf8, st.font_size, c, align, st.outline_width, st.outline_color);
}

void UiSystem::draw(const Scene& scene, Canvas2D& canvas) const {
    CanvasPainter p(canvas);
    draw(scene, p);
}

}  // namespace eng
