// Base of the colliders: a shape on a scene object that takes part in contacts, triggers and
// queries while the collider is enabled and its object active.
//
// Sizes are in the object's local units and scaled by its world (lossy) scale. A collider
// with no Rigidbody on its object or a parent is a static collider: it follows its transform
// wherever the game puts it (every step), pushing dynamic bodies without dragging them.
//
// A trigger takes no part in collisions; it reports trigger enter / exit with any collider
// it overlaps: static, kinematic, dynamic or another trigger.
//
// The owning body is looked up again when the collider's object or any object above it changes
// parent, and when a body is enabled or disabled on it or above it.
//
// Scene fields (every collider type): "is_trigger", "center".
#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/physics/aabb.h"

namespace eng {

class PhysicsWorld;
class Rigidbody;

namespace detail {
struct ColliderState;
struct WorldImpl;
}  // namespace detail

// What a collider is made of, in its object's local space before scaling.
struct ColliderShape {
    enum class Kind {
        Box,          // size: full extents
        Sphere,       // radius (scaled by the largest axis of the object's scale)
        Capsule,      // axis y, radius, total height
        Cylinder,     // axis y, diameter 1, height 1 in the unit cube
        Cone,         // axis y, base of diameter 1 at y -0.5, apex at y 0.5
        Quad,         // 1 x 1 in the x/y plane, no thickness
        Ramp,         // wedge in the unit cube rising from (y -0.5, z -0.5) to (y 0.5, z 0.5)
        BoxWithRamp,  // unit cube plus a wedge on its top face at the far (+z) end
        Ring,         // torus in the x/y plane (hole along z): radius, thickness
    };
    Kind kind = Kind::Box;
    Vec3 center{0};
    Vec3 size{1};              // Box
    float radius = 0.5f;       // Sphere, Capsule; Ring: centre-line radius
    float thickness = 0.1f;    // Ring tube radius
    float height = 2.f;        // Capsule
    float ramp_length = 0.1f;  // BoxWithRamp, fractions of the cube
    float ramp_height = 0.2f;  // BoxWithRamp
    int segments = 0;          // Ring: pieces around (0 picks 16)
    bool convex = false;       // Ring: the convex hull (a disc) instead of the tube
    bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool is_trigger() const { return trigger_; }
    void set_trigger(bool t);

    const Vec3& center() const { return center_; }
    void set_center(const Vec3& c);

    // World-space bounds of the shape as placed now (empty box at the object when unknown).
    Aabb bounds() const;
    // The Rigidbody on this object or the nearest parent that has one (nullptr: static).
    Rigidbody* attached_rigidbody() const;

    // The shape in local space, center included.
    virtual ColliderShape shape() const = 0;

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

protected:
    // A derived collider's size changed: the world rebuilds the shape at its next sync.
    void shape_changed();
    // Registers the fields every collider has on the type T.
    template <class T>
    static void reflect_base(TypeBuilder<T>& builder) {
        builder.field("is_trigger", static_cast<bool T::*>(&Collider::trigger_));
        builder.field("center", static_cast<Vec3 T::*>(&Collider::center_));
    }

    bool trigger_ = false;
    Vec3 center_{0};

private:
    friend struct detail::WorldImpl;
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    detail::ColliderState* state_ = nullptr;
};

}  // namespace eng
