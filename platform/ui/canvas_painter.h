// The screen UI drawn through the renderer's 2D batcher (Canvas2D): the painter the engine
// uses when a window exists. Text alignment inside a rectangle becomes Canvas2D's anchor
// point and alignment; a shadow is the same text drawn once more, offset, underneath.
#pragma once
#include "platform/ui/ui_painter.h"

namespace eng {

class Canvas2D;

class CanvasPainter : public UiPainter {
public:
    explicit CanvasPainter(Canvas2D& canvas) : canvas_(canvas) {}
    void fill(const Rect& r, const Color& c, float corner_radius) override;
    void picture(const Rect& r, Sprite s, Vec2 uv0, Vec2 uv1, const Color& tint) override;
    void text(const Rect& r, std::string_view utf8, const TextStyle& style, const Color& c) override;

    // Where text() anchors a block inside r, and Canvas2D's alignment for it.
    static Vec2 anchor(const Rect& r, const TextStyle& style);
    static Vec2 alignment(const TextStyle& style);

private:
    Canvas2D& canvas_;
};

}  // namespace eng
