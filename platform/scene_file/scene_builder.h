// Builds objects from a parsed scene: the whole scene at each load, and template copies
// whenever the code spawns one. Every field of a tree is bound before any of its creation
// hooks run, as the game's components expect.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/scene.h"
#include "platform/render/material.h"
#include "platform/scene_file/scene_desc.h"

namespace eng {

class SceneBuilder;

class SceneTemplate : public Template {
public:
    SceneTemplate(SceneBuilder& b, const ObjectDesc& d) : Template(d.name), builder_(b), desc_(d) {}
    GameObject* build(Scene& scene, Transform* parent, const Vec3* pos, const Quat* rot) const override;
    const ObjectDesc& desc() const { return desc_; }

private:
    SceneBuilder& builder_;
    const ObjectDesc& desc_;
};

class SceneBuilder {
public:
    explicit SceneBuilder(SceneDesc desc);
    const SceneDesc& desc() const { return desc_; }

    // Clears the scene and builds every object of the file. Materials start afresh from the
    // file, so a load never sees colours changed during the previous run.
    void load(Scene& scene);

    // The order in which a load wakes the scene's objects: as written, reversed, or shuffled
    // with a seed. The game must come out the same whatever the order.
    enum class CreationOrder { AsWritten, Reversed, Shuffled };
    void set_creation_order(CreationOrder o, uint64_t seed = 0) {
        order_ = o;
        order_seed_ = seed;
    }

    const Template* template_named(std::string_view name) const;
    Material* material(std::string_view name);

    // Called after load builds materials and objects (the engine hooks sections such as
    // animations or render settings here).
    std::function<void(Scene&)> after_load;

    // Builds one object tree (dormant), binds fields and makes it live. Used by templates.
    GameObject* build_tree(Scene& scene, const ObjectDesc& d, Transform* parent, const Vec3* pos, const Quat* rot);

private:
    GameObject* create(Scene& scene, const ObjectDesc& d, Transform* parent,
                       std::vector<std::pair<GameObject*, const ObjectDesc*>>& made);
    // Binds the fields of the objects made, names resolved in the copy, then among `lookup`'s.
    void bind(Scene& lookup, GameObject* instance_root, std::vector<std::pair<GameObject*, const ObjectDesc*>>& made);
    // Builds every template once, unwoken, in a scratch scene with names looked up in `scene`;
    // throws SceneError naming the file, object and field of the first one that fails.
    void check_templates(Scene& scene);

    CreationOrder order_ = CreationOrder::AsWritten;
    bool templates_checked_ = false;
    uint64_t order_seed_ = 0;
    SceneDesc desc_;
    std::map<std::string, std::unique_ptr<SceneTemplate>, std::less<>> templates_;
    std::map<std::string, std::unique_ptr<Material>, std::less<>> materials_;
};

}  // namespace eng
