// A shared material: shader kind, main colour, named colour properties and the main
// texture's offset. Every renderer that names a material shares one object, so changing it
// recolours all of them; Renderer::material() makes a renderer-own copy on first use.
#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/math.h"

namespace eng {

class Material {
public:
    Material() = default;
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    // Reads { "shader": "lit"|"unlit"|"transparent"|"additive", "color": ..., "texture": name,
    //         "properties": { "_TintColor": colour, ... }, "offset": [u, v], "tiling": [u, v] }.
    static std::unique_ptr<Material> from_json(std::string name, const nlohmann::json& j);

    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }
    const std::string& shader() const { return shader_; }
    void set_shader(std::string s) {
        shader_ = std::move(s);
        ++version_;
    }
    const std::string& texture() const { return texture_; }
    void set_texture(std::string t) {
        texture_ = std::move(t);
        ++version_;
    }

    // The main colour; the same property as "_Color".
    const Color& color() const { return color_; }
    void set_color(const Color& c) {
        color_ = c;
        ++version_;
    }
    // Named colour properties. "_Color" is the main colour.
    void set_color(std::string_view property, const Color& c);
    Color get_color(std::string_view property) const;
    bool has_property(std::string_view property) const;

    // Texture placement of "_MainTex" (the only texture property).
    Vec2 texture_offset() const { return offset_; }
    void set_texture_offset(std::string_view property, const Vec2& o) {
        (void)property;
        offset_ = o;
        ++version_;
    }
    Vec2 texture_scale() const { return tiling_; }

    // Bumped on every change: drawing caches compare it.
    uint64_t version() const { return version_; }

private:
    std::string name_;
    std::string shader_ = "lit";
    std::string texture_;
    Color color_ = Color::white();
    std::unordered_map<std::string, Color> colors_;
    Vec2 offset_{0, 0};
    Vec2 tiling_{1, 1};
    uint64_t version_ = 1;
};

}  // namespace eng
