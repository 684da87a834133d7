// A rigid body: makes its object's colliders move under forces, gravity and contacts.
//
// The body's shape is made of the solid colliders on its own object. Colliders on child
// objects belong to the body for callbacks and attached_rigidbody(), but follow their own
// transforms (like kinematic colliders) instead of adding to the body's shape.
//
// A kinematic body is placed by the game through its transform; it pushes dynamic bodies but
// gets no velocity from being moved, so a ball resting on it is not dragged by friction.
// A dynamic body's pose is written to its transform after each step; a transform the game
// changes between steps teleports the body (its velocity is kept).
//
// Scene fields: "mass", "drag", "angular_drag", "use_gravity", "is_kinematic", "continuous",
// "freeze_rotation".
#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

class PhysicsWorld;

namespace detail {
struct BodyState;
struct WorldImpl;
}  // namespace detail

enum class ForceMode {
    Force,           // mass * distance / s^2, applied over the next step
    Acceleration,    // distance / s^2, applied over the next step, mass ignored
    Impulse,         // mass * distance / s, at once
    VelocityChange,  // distance / s, at once, mass ignored
};

enum class CollisionDetection {
    Discrete,    // positions checked once per step
    Continuous,  // a swept test stops a fast body at the first surface on its way
};

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void set_mass(float m);
    // Linear and angular damping in 1/s: velocity loses drag * dt of itself per step.
    float drag() const { return drag_; }
    void set_drag(float d);
    float angular_drag() const { return angular_drag_; }
    void set_angular_drag(float d);
    bool use_gravity() const { return use_gravity_; }
    void set_use_gravity(bool g);
    bool is_kinematic() const { return kinematic_; }
    void set_kinematic(bool k);
    CollisionDetection collision_detection() const {
        return continuous_ ? CollisionDetection::Continuous : CollisionDetection::Discrete;
    }
    void set_collision_detection(CollisionDetection m);
    bool freeze_rotation() const { return freeze_rotation_; }
    void set_freeze_rotation(bool f);

    // World-space velocities (angular in radians per second). Kinematic bodies report zero.
    Vec3 velocity() const;
    void set_velocity(const Vec3& v);
    Vec3 angular_velocity() const;
    void set_angular_velocity(const Vec3& w);

    // Forces in world axes (add_force) or in the object's own axes (add_relative_force).
    // Ignored on kinematic bodies.
    void add_force(const Vec3& f, ForceMode mode = ForceMode::Force);
    void add_relative_force(const Vec3& f, ForceMode mode = ForceMode::Force);
    void add_torque(const Vec3& t, ForceMode mode = ForceMode::Force);

    // A sleeping body is not simulated until something wakes it (a force, a velocity, a
    // teleport, a contact with a moving body).
    void sleep();
    void wake_up();
    bool is_sleeping() const;

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    // Registers the type and its scene fields (register_physics_components calls it).
    static void reflect();

private:
    friend struct detail::WorldImpl;
    void changed();  // settings changed: the world reconfigures the body at its next sync

    float mass_ = 1.f;
    float drag_ = 0.f;
    float angular_drag_ = 0.05f;
    bool use_gravity_ = true;
    bool kinematic_ = false;
    bool continuous_ = false;
    bool freeze_rotation_ = false;

    // Velocity and forces while the body is not (yet) in a world.
    Vec3 velocity_{0};
    Vec3 angular_velocity_{0};
    Vec3 pending_force_{0};
    Vec3 pending_torque_{0};
    bool asleep_ = false;

    PhysicsWorld* world_ = nullptr;
    detail::BodyState* state_ = nullptr;
};

}  // namespace eng
