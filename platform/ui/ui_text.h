// A line (or lines, split at '\n') of screen text in DejaVu Sans Bold.
//
// Scene fields: "text", "font_size" (reference pixels, default 36), "color",
// "align_h": "left" | "center" | "right", "align_v": "top" | "middle" | "bottom",
// "outline_color", "outline_width" (0: none), "shadow_color", "shadow_offset" ([0, 0]: none).
// Disabling the component hides the text.
#pragma once
#include <string>

#include "platform/core/reflect.h"
#include "platform/ui/ui_graphic.h"

namespace eng {

enum class AlignH { Left, Center, Right };
enum class AlignV { Top, Middle, Bottom };

template <>
struct FieldCodec<AlignH> {
    static void read(const Json& j, BindContext&, AlignH& out);
};
template <>
struct FieldCodec<AlignV> {
    static void read(const Json& j, BindContext&, AlignV& out);
};

// How a text is drawn; sizes in reference pixels.
struct TextStyle {
    float font_size = 36;
    AlignH align_h = AlignH::Center;
    AlignV align_v = AlignV::Middle;
    Color outline_color = Color::black();
    float outline_width = 0;
    Color shadow_color{0, 0, 0, 0.5f};
    Vec2 shadow_offset{0, 0};
};

class UiText : public UiGraphic {
public:
    float font_size = 36;
    AlignH align_h = AlignH::Center;
    AlignV align_v = AlignV::Middle;
    Color outline_color = Color::black();
    float outline_width = 0;
    Color shadow_color{0, 0, 0, 0.5f};
    Vec2 shadow_offset{0, 0};

    const std::string& text() const { return text_; }
    void set_text(std::string t) { text_ = std::move(t); }
    TextStyle style() const {
        return {font_size, align_h, align_v, outline_color, outline_width, shadow_color, shadow_offset};
    }

    static void reflect();

private:
    std::string text_;
};

}  // namespace eng
