/*
 * Routes velocities, forces and sleep requests to one of two places: the Bullet body when it
 * exists and is dynamic, or the component's own fields otherwise. dynamic_body() makes that
 * choice. Changes of mass, damping, kinematic mode and collision detection go through changed(),
 * which only marks the world's state for this body, while gravity and frozen rotation act on an
 * existing body at once. The component joins the world in on_enable and leaves it in on_disable,
 * on_destroy or the destructor, whichever finds world_ set.
 */
#include "platform/physics/rigidbody.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/services.h"
#include "platform/physics/detail/world_impl.h"
#include "platform/physics/physics_world.h"

namespace eng {

using detail::bt;
using detail::to_vec;

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (world_) world_->remove_rigidbody(this);
}

// Without a state there is nothing to mark, and the new value simply waits in its field.
void Rigidbody::changed() {
    if (state_) state_->config_dirty = true;
}

void Rigidbody::set_mass(float m) {
    // NaN fails the test as well, so zero, negative and non-finite masses all become 1e-4 and no
    // later division meets a zero.
    mass_ = std::isfinite(m) && m > 0 ? m : 1e-4f;
    changed();
}
void Rigidbody::set_drag(float d) {
    drag_ = std::isfinite(d) && d > 0 ? d : 0.f;
    changed();
}
void Rigidbody::set_angular_drag(float d) {
    angular_drag_ = std::isfinite(d) && d > 0 ? d : 0.f;
    changed();
}
void Rigidbody::set_use_gravity(bool g) {
    if (g == use_gravity_) return;
    use_gravity_ = g;
    if (state_ && state_->body) {
        world_->impl().set_body_gravity(*state_);
        // A sleeping body is not simulated, so it would hang in place under its new gravity until
        // something else woke it.
        state_->body->activate(true);
    }
}
void Rigidbody::set_kinematic(bool k) {
    if (k == kinematic_) return;
    // Only a body that already exists loses its stored velocities. Without one, a velocity set
    // earlier is kept, though it reads as zero while kinematic.
    if (k && state_ && state_->body) velocity_ = angular_velocity_ = Vec3(0);
    kinematic_ = k;
    changed();
}
void Rigidbody::set_collision_detection(CollisionDetection m) {
    bool c = m == CollisionDetection::Continuous;
    if (c == continuous_) return;
    continuous_ = c;
    changed();
}
void Rigidbody::set_freeze_rotation(bool f) {
    if (f == freeze_rotation_) return;
    freeze_rotation_ = f;
    if (state_ && state_->body) {
        // A zero factor stops torques and contacts from turning the body but leaves the spin it
        // already has, so that is cleared separately.
        state_->body->setAngularFactor(f ? 0.f : 1.f);
        if (f) state_->body->setAngularVelocity(btVector3(0, 0, 0));
    }
}

// The Bullet body, when it exists and is simulated as a dynamic body.
static btRigidBody* dynamic_body(detail::BodyState* s, bool kinematic) {
    // The flag is tested next to the pointer because set_kinematic() takes effect here at once,
    // while the Bullet body is reconfigured only at the next sync.
    return s && s->body && !kinematic ? s->body.get() : nullptr;
}

Vec3 Rigidbody::velocity() const {
    if (kinematic_) return Vec3(0);
    // Gravity and contacts change the velocity inside Bullet, so its value is preferred to
    // velocity_, which holds what was last set from outside.
    if (auto* b = dynamic_body(state_, kinematic_)) return to_vec(b->getLinearVelocity());
    return velocity_;
}

void Rigidbody::set_velocity(const Vec3& v) {
    // One bad component rejects the whole vector and the previous velocity stands.
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return;
    velocity_ = v;
    asleep_ = false;
    if (auto* b = dynamic_body(state_, kinematic_)) {
        b->setLinearVelocity(bt(v));
        // Setting a velocity does not wake a Bullet body by itself, and a sleeping one would not
        // move.
        b->activate(true);
    }
}

Vec3 Rigidbody::angular_velocity() const {
    if (kinematic_) return Vec3(0);
    if (auto* b = dynamic_body(state_, kinematic_)) return to_vec(b->getAngularVelocity());
    return angular_velocity_;
}

void Rigidbody::set_angular_velocity(const Vec3& w) {
    if (!std::isfinite(w.x) || !std::isfinite(w.y) || !std::isfinite(w.z)) return;
    angular_velocity_ = freeze_rotation_ ? Vec3(0) : w;
    if (auto* b = dynamic_body(state_, kinematic_)) {
        b->setAngularVelocity(bt(angular_velocity_));
        b->activate(true);
    }
}

// With mass 2 and f = 3 along an axis, Impulse adds 1.5 to the velocity at once and VelocityChange
// adds 3. Force passes on 3, and Acceleration passes on 6, which Bullet divides by the mass again
// to give 3 per second.
void Rigidbody::add_force(const Vec3& f, ForceMode mode) {
    if (kinematic_ || !std::isfinite(f.x) || !std::isfinite(f.y) || !std::isfinite(f.z)) return;
    btRigidBody* b = dynamic_body(state_, kinematic_);
    // The "mass" scene field is bound to mass_ itself and does not pass through set_mass(), so the
    // lower limit is applied again.
    const float m = mass_ > 0 ? mass_ : 1e-4f;
    asleep_ = false;
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration: {
            Vec3 force = mode == ForceMode::Force ? f : f * m;
            if (b) {
                b->applyCentralForce(bt(force));
                b->activate(true);
            } else {
                // Calls made while there is no dynamic body add up here.
                pending_force_ += force;
            }
            break;
        }
        case ForceMode::Impulse:
        case ForceMode::VelocityChange: {
            Vec3 dv = mode == ForceMode::Impulse ? f / m : f;
            if (b) {
                // The change is worked out from mass_ rather than from Bullet's own mass, so a
                // set_mass() that still waits for the next sync already counts.
                b->setLinearVelocity(b->getLinearVelocity() + bt(dv));
                b->activate(true);
            } else {
                velocity_ += dv;
            }
            break;
        }
    }
}

// The force is turned into world axes once, at the call; later rotation of the object does not
// turn it.
void Rigidbody::add_relative_force(const Vec3& f, ForceMode mode) { add_force(transform().rotation() * f, mode); }

void Rigidbody::add_torque(const Vec3& t, ForceMode mode) {
    if (kinematic_ || freeze_rotation_ || !std::isfinite(t.x) || !std::isfinite(t.y) || !std::isfinite(t.z)) return;
    btRigidBody* b = dynamic_body(state_, kinematic_);
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        // Acceleration ignores inertia only approximately: it is taken as a torque per unit mass.
        Vec3 torque = mode == ForceMode::Force ? t : t * mass_;
        if (b) {
            b->applyTorque(bt(torque));
            b->activate(true);
        } else {
            pending_torque_ += torque;
        }
        return;
    }
    // Bullet scales an impulse by the body's inertia, whereas a velocity change is added to the
    // spin unchanged.
    if (b) {
        if (mode == ForceMode::Impulse)
            b->applyTorqueImpulse(bt(t));
        else
            b->setAngularVelocity(b->getAngularVelocity() + bt(t));
        b->activate(true);
    } else if (mode == ForceMode::VelocityChange) {
        angular_velocity_ += t;
    }
}

void Rigidbody::sleep() {
    asleep_ = true;
    if (auto* b = dynamic_body(state_, kinematic_)) {
        // The velocities are cleared first so that waking does not resume the old motion. The
        // state is then forced because Bullet's ordinary setter refuses to leave the states that
        // disable sleeping or simulation.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->forceActivationState(ISLAND_SLEEPING);
    } else {
        velocity_ = angular_velocity_ = Vec3(0);
    }
}

void Rigidbody::wake_up() {
    asleep_ = false;
    if (auto* b = dynamic_body(state_, kinematic_)) b->activate(true);
}

bool Rigidbody::is_sleeping() const {
    if (kinematic_) return false;
    // Bullet also puts resting bodies to sleep on its own, which asleep_ would not show.
    if (auto* b = dynamic_body(state_, kinematic_)) return b->getActivationState() == ISLAND_SLEEPING;
    return asleep_;
}

void Rigidbody::on_enable() {
    if (world_) return;
    if (auto* w = service<PhysicsWorld>()) w->add_rigidbody(this);
}

void Rigidbody::on_disable() {
    if (world_) world_->remove_rigidbody(this);
}

void Rigidbody::on_destroy() {
    if (world_) world_->remove_rigidbody(this);
}

void Rigidbody::reflect() {
    registry()
        .add<Rigidbody>("Rigidbody")
        .field("mass", &Rigidbody::mass_)
        .field("drag", &Rigidbody::drag_)
        .field("angular_drag", &Rigidbody::angular_drag_)
        .field("use_gravity", &Rigidbody::use_gravity_)
        .field("is_kinematic", &Rigidbody::kinematic_)
        .field("continuous", &Rigidbody::continuous_)
        .field("freeze_rotation", &Rigidbody::freeze_rotation_);
}

}  // namespace eng
