/*
 * Turns object descriptions into live objects in three steps: create makes a dormant tree, bind
 * fills in the component fields, and the scene then makes it live. The list `made` ties the first
 * two together, pairing each object with its description in depth-first order. While fields are
 * set, a Binder resolves names to objects, templates or materials. A full load and a template
 * spawn share these steps, but a load creates and binds all its objects before waking the first,
 * while a spawn handles a single tree.
 */
#include "platform/scene_file/scene_builder.h"

#include <algorithm>
#include <random>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

namespace eng {

namespace {

GameObject* find_in_tree(GameObject* root, std::string_view name) {
    if (!root) return nullptr;
    if (root->name() == name) return root;
    for (Transform* c : root->transform().children())
        if (GameObject* g = find_in_tree(c->game_object(), name)) return g;
    return nullptr;
}

// Resolves names while fields are bound: in the spawned copy first, then among `scene`'s objects.
class Binder : public BindContext {
public:
    Binder(Scene& s, SceneBuilder& b, GameObject* instance) : scene_(s), builder_(b), instance_(instance) {}
    GameObject* owner_obj = nullptr;

    GameObject* object(std::string_view path) override {
        if (path.empty()) return nullptr;
        if (path == ".") return owner_obj;
        if (path.substr(0, 2) == "./") {
            GameObject* g = owner_obj->find_child(path.substr(2));
            if (!g) throw FieldError("no child '" + std::string(path.substr(2)) + "' under '" + owner_obj->name() + "'");
            return g;
        }
        // "Door/Handle" splits into the head "Door", searched for by name, and the rest "Handle",
        // looked up under it. Without a slash, substr takes the whole path as the head.
        auto slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        // On a full load instance_ is null, so the search goes straight to the scene. In a spawned
        // copy, its own object wins over one of the same name elsewhere, which keeps references
        // inside the copy.
        GameObject* base = find_in_tree(instance_, head);
        if (!base) base = scene_.find_including_inactive(head);
        if (!base) throw FieldError("no object named '" + std::string(head) + "'");
        if (slash == std::string_view::npos) return base;
        GameObject* g = base->find_child(path.substr(slash + 1));
        if (!g) throw FieldError("no object at '" + std::string(path) + "'");
        return g;
    }
    const Template* template_named(std::string_view name) override {
        const Template* t = builder_.template_named(name);
        if (!t) throw FieldError("no template named '" + std::string(name) + "'");
        return t;
    }
    Material* material(std::string_view name) override {
        Material* m = builder_.material(name);
        if (!m) throw FieldError("no material named '" + std::string(name) + "'");
        return m;
    }
    GameObject* owner() override { return owner_obj; }

private:
    Scene& scene_;
    SceneBuilder& builder_;
    GameObject* instance_;
};

}  // namespace

GameObject* SceneTemplate::build(Scene& scene, Transform* parent, const Vec3* pos, const Quat* rot) const {
    return builder_.build_tree(scene, desc_, parent, pos, rot);
}

SceneBuilder::SceneBuilder(SceneDesc desc) : desc_(std::move(desc)) {
    // Each template refers back to this builder and to its entry in desc_.templates, so both must
    // stay in place as long as templates are used. The loop reads desc_ because the parameter has
    // been moved from.
    for (auto& [name, d] : desc_.templates) templates_[name] = std::make_unique<SceneTemplate>(*this, d);
}

const Template* SceneBuilder::template_named(std::string_view name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second.get();
}

Material* SceneBuilder::material(std::string_view name) {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : it->second.get();
}

GameObject* SceneBuilder::create(Scene& scene, const ObjectDesc& d, Transform* parent,
                                 std::vector<std::pair<GameObject*, const ObjectDesc*>>& made) {
    GameObject* g = scene.create_dormant(d.name, parent);
    g->set_tag(d.tag);
    g->set_layer(d.layer);
    g->set_active(d.active);
    g->transform().set_local_position(d.position);
    g->transform().set_local_euler_angles(d.rotation);
    g->transform().set_local_scale(d.scale);
    for (auto& c : d.components) {
        if (!c.type->create) throw SceneError(d.file + ": object '" + d.name + "': " + c.type->name + " cannot be created");
        Component* comp = g->attach(c.type->create());
        comp->set_enabled(c.enabled);
    }
    made.emplace_back(g, &d);
    for (auto& ch : d.children) create(scene, ch, &g->transform(), made);
    return g;
}

void SceneBuilder::bind(Scene& lookup, GameObject* instance_root,
                        std::vector<std::pair<GameObject*, const ObjectDesc*>>& made) {
    Binder ctx(lookup, *this, instance_root);
    for (auto& [g, d] : made) {
        ctx.owner_obj = g;
        // Component i of the object must be the one made from entry i of the description. create
        // attaches them in that order, so nothing may add, remove or reorder components before
        // this runs.
        for (size_t i = 0; i < d->components.size(); ++i) {
            Component& comp = *g->components()[i];
            for (auto& [field, value] : d->components[i].fields) {
                try {
                    field->set(comp, value, ctx);
                } catch (const std::exception& e) {
                    // The thrower is not told where the value was written, so the file, object and
                    // field are added here.
                    throw SceneError(d->file + ": object '" + d->name + "': " + d->components[i].type->name + "." +
                                     field->name + ": " + e.what());
                }
            }
        }
    }
}

GameObject* SceneBuilder::build_tree(Scene& scene, const ObjectDesc& d, Transform* parent, const Vec3* pos,
                                     const Quat* rot) {
    std::vector<std::pair<GameObject*, const ObjectDesc*>> made;
    made.reserve(8);
    GameObject* root = create(scene, d, parent, made);
    // A null pos or rot leaves the root where its description put it.
    if (pos) root->transform().set_position(*pos);
    if (rot) root->transform().set_rotation(*rot);
    try {
        bind(scene, root, made);
    } catch (...) {
        // The copy never woke: it goes without running a hook, and the spawner sees the error.
        scene.destroy(root);
        throw;
    }
    scene.make_live(root);
    return root;
}

void SceneBuilder::check_templates(Scene& scene) {
    Scene scratch;  // its objects go with it, never woken
    for (auto& [name, t] : templates_) {
        std::vector<std::pair<GameObject*, const ObjectDesc*>> made;
        GameObject* root = create(scratch, t->desc(), nullptr, made);
        bind(scene, root, made);
    }
}

void SceneBuilder::load(Scene& scene) {
    // Objects go before the materials, because their fields can hold pointers to what materials_
    // owns. The new materials must then exist before bind, where an unknown material name throws.
    scene.clear();
    materials_.clear();
    for (auto& [name, j] : desc_.materials) {
        try {
            materials_[name] = Material::from_json(name, j);
        } catch (const std::exception& e) {
            auto file = desc_.material_files.find(name);
            throw SceneError((file != desc_.material_files.end() ? file->second : desc_.path) + ": material '" + name +
                             "': " + e.what());
        }
    }
    std::vector<std::pair<GameObject*, const ObjectDesc*>> made;
    std::vector<GameObject*> roots;
    for (auto& d : desc_.objects) roots.push_back(create(scene, d, nullptr, made));
    // By now every root exists with its children, so a field may name an object written later in
    // the file.
    bind(scene, nullptr, made);
    // Every template is built once, unwoken, at the first load, so that a broken one stops
    // the start instead of the game when it is first spawned.
    if (!templates_checked_) {
        check_templates(scene);
        // Set only after success: if a template fails, the next load checks them again.
        templates_checked_ = true;
    }
    // The hook sees objects that are bound but still dormant.
    if (after_load) after_load(scene);
    time().mark_level_load();
    if (order_ == CreationOrder::AsWritten) {
        for (GameObject* r : roots) scene.make_live(r);
        return;
    }
    // The order lists positions in `made`, so it covers children as well as roots: three objects
    // reversed give 2, 1, 0.
    std::vector<size_t> order(made.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    if (order_ == CreationOrder::Reversed) {
        std::reverse(order.begin(), order.end());
    } else {
        std::mt19937_64 g(order_seed_);
        shuffle(order.data(), order.size(), g);  // the engine's own: the same order on every platform
    }
    scene.make_live(roots, order);
}

}  // namespace eng
