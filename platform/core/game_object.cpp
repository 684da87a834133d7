#include "platform/core/game_object.h"

#include "platform/core/life_cycle.h"
#include "platform/core/scene.h"

namespace eng {

GameObject::GameObject(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

void GameObject::set_layer(int l) { layer_ = l; }

bool GameObject::active_in_hierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->game_object()->active_) return false;
    return true;
}

GameObject* GameObject::parent() const { return transform_.parent() ? transform_.parent()->game_object() : nullptr; }

GameObject* GameObject::child(int i) const {
    Transform* t = transform_.child(i);
    return t ? t->game_object() : nullptr;
}

GameObject* GameObject::find_child(std::string_view path) const {
    Transform* t = transform_.find(path);
    return t ? t->game_object() : nullptr;
}

// Runs the enable/disable hooks of a subtree whose effective activity just changed.
void GameObject::set_active_in_hierarchy_changed(bool now_active) {
    if (!live_ || destroyed_) return;
    if (now_active && !active_) return;  // this subtree stays inactive through its own flag
    if (now_active) {
        wake_own_components();
    } else {
        // Deactivating an object ends the routines of its components.
        for (size_t i = 0; i < components_.size(); ++i) LifeCycle::deactivate(*components_[i]);
    }
    auto kids = transform_.children();  // a hook may re-parent
    for (Transform* k : kids) k->game_object()->set_active_in_hierarchy_changed(now_active);
}

void GameObject::wake_own_components() {
    if (!live_ || destroyed_ || !active_in_hierarchy()) return;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        LifeCycle::wake(c);
        LifeCycle::enable(c);
    }
}

void GameObject::set_active(bool a) {
    if (a == active_) return;
    bool was = active_in_hierarchy();
    if (!a) {
        // Run on_disable while still reported active by parents, then clear the flag.
        if (was) set_active_in_hierarchy_changed(false);
        active_ = false;
        return;
    }
    // The flag must be set before the walk, which stops at an object whose own flag is off. Under
    // an inactive parent only the flag changes, and the hooks wait for the parent.
    active_ = true;
    if (!was && active_in_hierarchy()) set_active_in_hierarchy_changed(true);
}

Component* GameObject::attach(std::unique_ptr<Component> c) {
    Component* p = c.get();
    p->object_ = this;
    components_.push_back(std::move(c));
    if (live_ && !destroyed_ && active_in_hierarchy()) {
        LifeCycle::wake(*p);
        LifeCycle::enable(*p);
    }
    return p;
}

void GameObject::note_pointed_to_by(const GameObject* from) {
    // The lowest common ancestor of the owner and this object (nullptr: different trees).
    const GameObject* common = nullptr;
    for (const GameObject* f = from; f && !common; f = f->parent())
        for (const GameObject* t = this; t && !common; t = t->parent())
            if (t == f) common = f;
    if (!pointed_to_) {
        pointed_to_ = true;
        pointer_scope_ = common;
        return;
    }
    if (!pointer_scope_ || !common) {
        pointer_scope_ = nullptr;
        return;
    }
    // Both lie above this object: keep the higher, the last one met going up. The old scope is
    // only compared, never read: it may have moved elsewhere since.
    const GameObject* higher = common;
    for (const GameObject* t = this; t; t = t->parent())
        if (t == pointer_scope_ || t == common) higher = t;
    pointer_scope_ = higher;
}

bool GameObject::pointed_into_from_outside() const { return pointed_into_from_outside_of(this); }

bool GameObject::pointed_into_from_outside_of(const GameObject* root) const {
    if (pointed_to_) {
        // Inside when the scope is this object, or above it but still within root's tree.
        bool inside = false;
        for (const GameObject* t = this; pointer_scope_ && t && !inside; t = t->parent()) {
            inside = t == pointer_scope_;
            if (t == root) break;
        }
        if (!inside) return true;
    }
    for (const Transform* c : transform_.children())
        if (c->game_object()->pointed_into_from_outside_of(root)) return true;
    return false;
}

}  // namespace eng
