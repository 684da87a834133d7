/*
 * Decides when components wake and when their enable and disable hooks run, from live_, the
 * object's own active flag and those of its ancestors. A component wakes through attach when its
 * object is already live and active, otherwise through wake_own_components; both register it with
 * the scene before awake. set_active starts a walk down the subtree when the effective state
 * changes. enabled_called_, shared with Component::set_enabled, keeps on_enable and on_disable
 * paired.
 */
#include "platform/core/game_object.h"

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
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->destroyed_) continue;
            // Deactivating an object ends the routines of its components.
            c->stop_all_routines();
            if (c->enabled_called_) {
                c->enabled_called_ = false;
                c->on_disable();
            }
        }
    }
    auto kids = transform_.children();  // a hook may re-parent
    // Each child tests its own flag, so a branch switched off by itself stays asleep when its
    // parent wakes.
    for (Transform* k : kids) k->game_object()->set_active_in_hierarchy_changed(now_active);
}

void GameObject::wake_own_components() {
    if (!live_ || destroyed_ || !active_in_hierarchy()) return;
    // Indexed, with the size read on each pass, because a hook may attach a component and
    // reallocate the vector. One attached that way has already been woken by attach, so its flags
    // make this loop pass over it.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            scene_->register_live(c);
            c->awake();
        }
        // Activity is tested again because awake may have deactivated the object.
        if (c->enabled_ && !c->enabled_called_ && active_in_hierarchy()) {
            c->enabled_called_ = true;
            c->on_enable();
        }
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
    // Set before the hooks, which may reach the object and scene through it.
    p->object_ = this;
    components_.push_back(std::move(c));
    if (live_ && !destroyed_ && active_in_hierarchy()) {
        p->awoken_ = true;
        scene_->register_live(p);
        p->awake();
        if (p->enabled_ && !p->destroyed_) {
            p->enabled_called_ = true;
            p->on_enable();
        }
    }
    return p;
}

}  // namespace eng
