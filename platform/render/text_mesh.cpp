/*
 * Fills a 3D text component from scene data: reflect() publishes its fields under their scene
 * names, and the codec turns the anchor's name into the enum value stored in the component.
 */
#include "platform/render/text_mesh.h"

namespace eng {

TextMesh::TextMesh() : Renderer(RendererKind::Text) {}
TextMesh::~TextMesh() = default;

// The match is exact and case-sensitive. A value that is not a string and an unknown name end in
// the same FieldError, with out left as it was.
void FieldCodec<TextAnchor>::read(const Json& j, BindContext&, TextAnchor& out) {
    static const std::pair<const char*, TextAnchor> names[] = {
        {"upper_left", TextAnchor::UpperLeft},       {"upper_center", TextAnchor::UpperCenter},
        {"upper_right", TextAnchor::UpperRight},     {"middle_left", TextAnchor::MiddleLeft},
        {"middle_center", TextAnchor::MiddleCenter}, {"middle_right", TextAnchor::MiddleRight},
        {"lower_left", TextAnchor::LowerLeft},       {"lower_center", TextAnchor::LowerCenter},
        {"lower_right", TextAnchor::LowerRight},
    };
    if (j.is_string())
        for (auto& [name, a] : names)
            if (j.get<std::string>() == name) {
                out = a;
                return;
            }
    throw FieldError("expected an anchor such as \"middle_center\" or \"upper_left\"");
}

// Being a member, this can bind the private text_ and color_ directly, without going through their
// setters.
void TextMesh::reflect() {
    auto b = registry().add<TextMesh>("TextMesh");
    b.field("text", &TextMesh::text_)
        .field("color", &TextMesh::color_)
        .field("character_size", &TextMesh::character_size)
        .field("anchor", &TextMesh::anchor);
    reflect_materials(b);
}

}  // namespace eng
