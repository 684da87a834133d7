/*
 * Reads the alignment words of scene files into enums and registers the text component's fields.
 * The codecs are what let align_h and align_v be bound like any other field.
 */
#include "platform/ui/ui_text.h"

#include "platform/core/reflect.h"

namespace eng {

// Matching is exact and case-sensitive; an unknown word throws FieldError and leaves out
// unchanged.
void FieldCodec<AlignH>::read(const Json& j, BindContext&, AlignH& out) {
    std::string s = j.is_string() ? j.get<std::string>() : "";
    if (s == "left")
        out = AlignH::Left;
    else if (s == "center" || s == "centre")
        out = AlignH::Center;
    else if (s == "right")
        out = AlignH::Right;
    else
        throw FieldError("expected \"left\", \"center\" or \"right\"");
}

// "center" and "centre" also mean Middle, so the same word works for both alignments.
void FieldCodec<AlignV>::read(const Json& j, BindContext&, AlignV& out) {
    std::string s = j.is_string() ? j.get<std::string>() : "";
    if (s == "top")
        out = AlignV::Top;
    else if (s == "middle" || s == "center" || s == "centre")
        out = AlignV::Middle;
    else if (s == "bottom")
        out = AlignV::Bottom;
    else
        throw FieldError("expected \"top\", \"middle\" or \"bottom\"");
}

// color_ is inherited, hence the cast to a UiText member pointer.
void UiText::reflect() {
    registry()
        .add<UiText>("UiText")
        .field("text", &UiText::text_)
        .field("color", static_cast<Color UiText::*>(&UiText::color_))
        .field("font_size", &UiText::font_size)
        .field("align_h", &UiText::align_h)
        .field("align_v", &UiText::align_v)
        .field("outline_color", &UiText::outline_color)
        .field("outline_width", &UiText::outline_width)
        .field("shadow_color", &UiText::shadow_color)
        .field("shadow_offset", &UiText::shadow_offset);
}

}  // namespace eng
