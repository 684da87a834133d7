// A 2D body: no collisions, only motion in the x/y plane, integrated every fixed step from
// the object's current position (so the game may move it freely). Writes x and y of the
// transform's world position; z is left alone.
//
// Scene fields: "mass", "gravity_scale", "drag".
#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

class PhysicsWorld;

namespace detail {
struct WorldImpl;
}

enum class ForceMode2D {
    Force,    // applied over the next step
    Impulse,  // at once
};

class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;
    Vec2 velocity() const { return velocity_; }
    void set_velocity(const Vec2& v) { velocity_ = v; }
    float mass() const { return mass_; }
    void set_mass(float m);
    float gravity_scale() const { return gravity_scale_; }
    void set_gravity_scale(float g) { gravity_scale_ = g; }
    float drag() const { return drag_; }
    void set_drag(float d) { drag_ = d < 0 ? 0 : d; }

    void add_force(const Vec2& f, ForceMode2D mode = ForceMode2D::Force);

    // One step of dt under the given gravity (the world calls it).
    void integrate(float dt, const Vec2& gravity);

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;
    static void reflect();

private:
    friend struct detail::WorldImpl;
    friend class PhysicsWorld;
    Vec2 velocity_{0};
    Vec2 force_{0};
    float mass_ = 1.f;
    float gravity_scale_ = 1.f;
    float drag_ = 0.f;
    PhysicsWorld* world_ = nullptr;
};

}  // namespace eng
