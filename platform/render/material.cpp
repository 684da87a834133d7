/*
 * Reads a material from JSON and serves its colours by name, with "_Color" kept in the main colour
 * field and other names in a map. Absent JSON keys leave the member defaults, while an unknown
 * shader throws before any material is returned.
 */
#include "platform/render/material.h"

#include "platform/core/reflect.h"

namespace eng {

std::unique_ptr<Material> Material::from_json(std::string name, const nlohmann::json& j) {
    auto m = std::make_unique<Material>();
    m->name_ = std::move(name);
    if (!j.is_object()) throw FieldError("material must be an object");
    if (j.contains("shader")) {
        if (!j.at("shader").is_string()) throw FieldError("shader must be a name");
        m->shader_ = j.at("shader").get<std::string>();
        // The drawing knows these four; any other name would quietly draw as "lit".
        if (m->shader_ != "lit" && m->shader_ != "unlit" && m->shader_ != "transparent" && m->shader_ != "additive")
            throw FieldError("unknown shader '" + m->shader_ + "' (lit, unlit, transparent or additive)");
    }
    if (j.contains("texture") && j.at("texture").is_string()) m->texture_ = j.at("texture").get<std::string>();
    if (j.contains("color")) m->color_ = parse_color(j.at("color"));
    // Runs after "color", so a "_Color" entry here wins: a red "color" with a blue "_Color"
    // property ends up blue.
    if (j.contains("properties"))
        for (auto& [k, v] : j.at("properties").items()) m->set_color(k, parse_color(v));
    if (j.contains("offset")) m->offset_ = {j["offset"][0].get<float>(), j["offset"][1].get<float>()};
    if (j.contains("tiling")) m->tiling_ = {j["tiling"][0].get<float>(), j["tiling"][1].get<float>()};
    return m;
}

void Material::set_color(std::string_view property, const Color& c) {
    if (property == "_Color") {
        color_ = c;
    } else {
        colors_[std::string(property)] = c;
    }
    // Goes up even when the same colour is set again, since old and new are not compared.
    ++version_;
}

Color Material::get_color(std::string_view property) const {
    if (property == "_Color") return color_;
    auto it = colors_.find(std::string(property));
    // An unset name reads as white and is not added to the map; has_property tells it from a
    // stored white.
    return it == colors_.end() ? Color::white() : it->second;
}

bool Material::has_property(std::string_view property) const {
    return property == "_Color" || property == "_MainTex" || colors_.count(std::string(property)) > 0;
}

}  // namespace eng
