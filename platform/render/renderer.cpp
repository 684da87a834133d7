#include "platform/render/renderer.h"

namespace eng {

Renderer::Renderer(RendererKind kind) : kind_(kind) {}
Renderer::~Renderer() = default;

void Renderer::awake() {
    // Scene fields arrive before awake; a list wins over a single name.
    if (!scene_materials_.empty())
        set_materials(scene_materials_);
    else if (scene_material_ && slots_.empty())
        set_shared_material(scene_material_);
}

void Renderer::set_shared_material(Material* m) {
    if (slots_.empty()) {
        slots_.push_back(m);
        own_.emplace_back();
        return;
    }
    // Keep our own copy alive if it is being put back in its slot.
    if (own_[0] && own_[0].get() == m) return;
    slots_[0] = m;
    own_[0].reset();
}

void Renderer::set_materials(std::vector<Material*> m) {
    // Own copies named in the new list stay alive (r.set_materials(r.materials()) is fine);
    // the others are dropped.
    std::vector<std::unique_ptr<Material>> kept(m.size());
    for (size_t i = 0; i < m.size(); ++i)
        for (auto& own : own_)
            if (own && own.get() == m[i]) {
                kept[i] = std::move(own);
                break;
            }
    // A list naming one own copy twice: the second slot points at the first's copy.
    slots_ = std::move(m);
    own_ = std::move(kept);
}

Material* Renderer::own_copy(int slot) {
    if (slot < 0) return nullptr;
    if (static_cast<size_t>(slot) >= slots_.size()) {
        slots_.resize(slot + 1, nullptr);
        own_.resize(slot + 1);
    }
    if (!own_[slot]) {
        auto copy = slots_[slot] ? std::make_unique<Material>(*slots_[slot]) : std::make_unique<Material>();
        copy->set_name((slots_[slot] ? slots_[slot]->name() : std::string("Default")) + " (Instance)");
        slots_[slot] = copy.get();
        own_[slot] = std::move(copy);
    }
    return own_[slot].get();
}

Material* Renderer::material() { return own_copy(0); }

const std::vector<Material*>& Renderer::materials() {
    for (int i = 0; i < material_count(); ++i) own_copy(i);
    return slots_;
}

const Material* Renderer::drawn_material(int slot) const {
    if (slot < 0 || static_cast<size_t>(slot) >= slots_.size()) return nullptr;
    return slots_[slot];
}

}  // namespace eng
