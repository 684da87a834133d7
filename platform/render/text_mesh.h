// Text in the 3D scene, in DejaVu Sans Bold. The text lies in its object's x/y plane,
// reading along +x, seen from -z (the side a camera looking along +z sees). Colour:
// `color()` times the material's colour, so fading the material fades the text.
//
// Scene fields: "text", "color", "character_size" (line height in world units before the
// object's scale, 1), "anchor" ("upper_left", "upper_center", "upper_right",
// "middle_left", "middle_center", "middle_right", "lower_left", "lower_center",
// "lower_right"), "material".
#pragma once
#include <string>
#include <vector>

#include "platform/core/reflect.h"
#include "platform/render/renderer.h"

namespace eng {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

template <>
struct FieldCodec<TextAnchor> {
    static void read(const Json& j, BindContext&, TextAnchor& out);
};

class TextMesh : public Renderer {
public:
    TextMesh();
    ~TextMesh() override;

    const std::string& text() const { return text_; }
    void set_text(std::string t) { text_ = std::move(t); }
    const Color& color() const { return color_; }
    void set_color(const Color& c) { color_ = c; }
    float character_size = 1.f;
    TextAnchor anchor = TextAnchor::MiddleCenter;

    // Registers the type and its scene fields (register_render_components calls it).
    static void reflect();

private:
    std::string text_;
    Color color_{1, 1, 1, 1};
};

}  // namespace eng
