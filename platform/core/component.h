// Base of every behaviour attached to a scene object. The engine calls the life-cycle hooks
// in the frame order of the engine loop (see platform/app/engine.cpp).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/routine.h"

namespace eng {

class GameObject;
class Transform;
class Scene;
class Collider;
class Rigidbody;
struct TypeInfo;

// A solid contact as seen by one of the two objects.
struct Collision {
    GameObject* other = nullptr;   // the other object
    Collider* collider = nullptr;  // the other object's collider
    Rigidbody* rigidbody = nullptr;  // the other object's body, if any
    Vec3 point{0};                 // a contact point, world space
    Vec3 normal{0};                // contact normal, pointing toward this object
    Vec3 relative_velocity{0};
};

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Life cycle. awake and on_enable run when the object is created (or first activated).
    virtual void awake() {}
    virtual void on_enable() {}
    virtual void on_disable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void late_update() {}
    virtual void fixed_update() {}
    virtual void on_destroy() {}
    // Contacts and triggers, dispatched after each fixed step to both objects' components.
    virtual void on_collision_enter(const Collision&) {}
    virtual void on_collision_stay(const Collision&) {}
    virtual void on_collision_exit(const Collision&) {}
    virtual void on_trigger_enter(Collider*) {}
    virtual void on_trigger_exit(Collider*) {}

    GameObject* game_object() const { return object_; }
    Transform& transform() const;
    Scene& scene() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool e);
    bool is_active_and_enabled() const;
    bool destroyed() const { return destroyed_; }

    // Routines end with the component. start_routine runs it up to its first wait.
    uint64_t start_routine(Routine r);
    void stop_routine(uint64_t id);
    void stop_all_routines();

    // Delayed calls of a registered operation by name.
    void invoke(std::string_view op, float delay);
    void cancel_invoke(std::string_view op);
    void cancel_invokes();
    bool is_invoking(std::string_view op) const;
    // Calls a registered operation by name now; false if this type has no such operation.
    bool call(std::string_view op);

    template <class T>
    T* get_component() const;

    // Registry type information of this component's class (nullptr if unregistered).
    const TypeInfo* type_info() const;

private:
    friend class GameObject;
    friend class Scene;
    friend struct LifeCycle;
    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool enabled_called_ = false;  // on_enable ran without a matching on_disable
    mutable const TypeInfo* type_ = nullptr;
    std::vector<Routine::Handle> routines_;
};

}  // namespace eng

// Component::get_component is defined beside GameObject; every user of a component sees it.
#include "platform/core/game_object.h"
