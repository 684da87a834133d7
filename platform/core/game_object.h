// A scene object: name, tag, layer, active flag, transform and components.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/component_cast.h"
#include "platform/core/engine_assert.h"
#include "platform/core/transform.h"

namespace eng {

class Scene;

class GameObject {
public:
    GameObject(Scene* scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string t) { tag_ = std::move(t); }
    bool compare_tag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void set_layer(int l);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    bool active_self() const { return active_; }
    bool active_in_hierarchy() const;
    void set_active(bool a);
    // Removed from the scene (at the end of the frame in which destroy() was called).
    bool destroyed() const { return destroyed_; }
    bool alive() const { return !destroyed_; }
    bool pending_destroy() const { return pending_destroy_ || destroyed_; }
    // For objects that nothing keeps a pointer to once they are destroyed (a spark, a piece of
    // spray): the scene frees them, and everything under them, at the end of the frame they
    // are destroyed in, instead of keeping them until it unloads. Set by the code that spawned
    // them, which is the one that knows no pointer is kept; asserted against the pointers the
    // engine knows of (scene fields of objects outside the tree).
    void set_freed_on_destroy(bool on = true) {
        ENG_ASSERT(!on || !pointed_into_from_outside(),
                   "set_freed_on_destroy on '" + name_ + "': a scene field of another object points into it");
        freed_on_destroy_ = on;
    }
    bool freed_on_destroy() const { return freed_on_destroy_; }
    // Called when a scene field of `from` is bound to this object.
    void note_pointed_to_by(const GameObject* from);
    // A scene field of an object outside this tree points at this object or one under it.
    bool pointed_into_from_outside() const;

    GameObject* parent() const;
    int child_count() const { return transform_.child_count(); }
    GameObject* child(int i) const;  // nullptr when out of range
    GameObject* find_child(std::string_view path) const;

    template <class T>
    T* get_component() const {
        for (auto& c : components_)
            if (auto* p = component_cast<T>(c.get()); p && !c->destroyed()) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> get_components() const {
        std::vector<T*> r;
        for (auto& c : components_)
            if (auto* p = component_cast<T>(c.get()); p && !c->destroyed()) r.push_back(p);
        return r;
    }
    // This object first, then its children depth first; include_inactive as named.
    template <class T>
    T* get_component_in_children(bool include_inactive = false) const {
        if (!include_inactive && !active_in_hierarchy()) return nullptr;
        if (T* t = get_component<T>()) return t;
        for (Transform* c : transform_.children())
            if (T* t = c->game_object()->get_component_in_children<T>(include_inactive)) return t;
        return nullptr;
    }
    template <class T>
    void get_components_in_children(std::vector<T*>& out, bool include_inactive = false) const {
        if (!include_inactive && !active_in_hierarchy()) return;
        for (auto& c : components_)
            if (auto* p = component_cast<T>(c.get()); p && !c->destroyed()) out.push_back(p);
        for (Transform* c : transform_.children()) c->game_object()->get_components_in_children<T>(out, include_inactive);
    }

    // Adds a component; when the object is live and active its awake and on_enable run at once.
    template <class T, class... Args>
    T* add_component(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* p = c.get();
        attach(std::move(c));
        return p;
    }
    Component* attach(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    void set_active_in_hierarchy_changed(bool now_active);
    // Wakes this object's own components (not its children's), if it is active in the hierarchy.
    void wake_own_components();

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool destroyed_ = false;
    bool pending_destroy_ = false;  // destroy() was called; removal happens at the end of the frame
    bool live_ = false;  // awake hooks may run: the object has been fully built
    bool freed_on_destroy_ = false;
    // Scene fields pointing here: the highest common ancestor of this object and any of their
    // owners (nullptr: an owner in another tree). A tree freed as a whole may hold pointers
    // into itself when it contains that ancestor.
    bool pointed_to_ = false;
    const GameObject* pointer_scope_ = nullptr;
    bool pointed_into_from_outside_of(const GameObject* root) const;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::get_component() const {
    return object_->get_component<T>();
}

}  // namespace eng
