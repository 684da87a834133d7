// Base of everything that draws something for its object: mesh renderers, trails, particle
// systems and 3D text. A renderer has material slots; slot 0 is the main material.
//
// Shared and own materials, as game code expects them:
//   - shared_material() / shared_materials() are the scene's materials; changing one
//     recolours every renderer that uses it.
//   - material() / materials() give this renderer its own copies on first call (copied from
//     the shared ones, or a default white "lit" material for an empty slot); from then on
//     changes recolour only this renderer.
//   - set_shared_material() / set_materials() put the given materials in the slots and drop
//     the own copies of those slots.
// Disabling the component (set_enabled(false)) hides what it draws.
//
// Scene fields of every renderer: "material" (one name, slot 0) or "materials" (a list).
#pragma once
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"

namespace eng {

template <class T>
class TypeBuilder;

enum class RendererKind { Mesh, Trail, Particles, Text };

class Renderer : public Component {
public:
    explicit Renderer(RendererKind kind);
    ~Renderer() override;

    Material* shared_material() const { return slots_.empty() ? nullptr : slots_[0]; }
    void set_shared_material(Material* m);
    const std::vector<Material*>& shared_materials() const { return slots_; }
    void set_shared_materials(std::vector<Material*> m) { set_materials(std::move(m)); }

    // This renderer's own copy of slot 0, made on first call.
    Material* material();
    // Own copies of every slot, made on first call.
    const std::vector<Material*>& materials();
    void set_materials(std::vector<Material*> m);
    int material_count() const { return static_cast<int>(slots_.size()); }
    // The material drawn in a slot (shared or own; nullptr for an empty or missing slot).
    const Material* drawn_material(int slot = 0) const;

    void awake() override;

    RendererKind kind() const { return kind_; }

protected:
    // The material fields every renderer has, for each renderer type's reflect().
    template <class T>
    static void reflect_materials(TypeBuilder<T>& b) {
        b.field("material", static_cast<Material * T::*>(&Renderer::scene_material_));
        b.field("materials", static_cast<std::vector<Material*> T::*>(&Renderer::scene_materials_));
    }
    // Scene fields; folded into the slots on awake.
    Material* scene_material_ = nullptr;
    std::vector<Material*> scene_materials_;

private:
    Material* own_copy(int slot);
    std::vector<Material*> slots_;
    std::vector<std::unique_ptr<Material>> own_;  // parallel to slots_; null where shared
    RendererKind kind_;
};

}  // namespace eng
