/*
 * Moves an object in x and y from a velocity held in the component, without using Bullet.
 * add_force() either collects a force or changes the velocity at once, and integrate() turns both
 * into a new position. Registration with the world follows enable and disable, with on_destroy and
 * the destructor as further exits.
 */
#include "platform/physics/rigidbody_2d.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/services.h"
#include "platform/physics/physics_world.h"

namespace eng {

Rigidbody2D::~Rigidbody2D() {
    if (world_) world_->remove_rigidbody_2d(this);
}

void Rigidbody2D::set_mass(float m) { mass_ = std::isfinite(m) && m > 0 ? m : 1e-4f; }

void Rigidbody2D::add_force(const Vec2& f, ForceMode2D mode) {
    if (!std::isfinite(f.x) || !std::isfinite(f.y)) return;
    if (mode == ForceMode2D::Force)
        force_ += f;
    else
        velocity_ += f / (mass_ > 0 ? mass_ : 1e-4f);
}

void Rigidbody2D::integrate(float dt, const Vec2& gravity) {
    const float m = mass_ > 0 ? mass_ : 1e-4f;
    // Semi-implicit Euler: velocity first, then position with the new velocity.
    velocity_ += dt * (gravity * gravity_scale_ + force_ / m);
    // Dividing cannot reverse the motion however large the drag: with drag 5 and dt 0.02 the
    // factor is 1 / 1.1, about 0.91.
    if (drag_ > 0) velocity_ *= 1.f / (1.f + dt * drag_);
    // A force lasts one step, so a steady push must be added again before each one.
    force_ = Vec2(0);
    // An overflowed velocity is reset before it can reach the transform.
    if (!std::isfinite(velocity_.x) || !std::isfinite(velocity_.y)) velocity_ = Vec2(0);
    Vec3 p = transform().position();
    p.x += velocity_.x * dt;
    p.y += velocity_.y * dt;
    transform().set_position(p);
}

void Rigidbody2D::on_enable() {
    if (world_) return;
    if (auto* w = service<PhysicsWorld>()) w->add_rigidbody_2d(this);
}

void Rigidbody2D::on_disable() {
    if (world_) world_->remove_rigidbody_2d(this);
}

void Rigidbody2D::on_destroy() {
    if (world_) world_->remove_rigidbody_2d(this);
}

void Rigidbody2D::reflect() {
    registry()
        .add<Rigidbody2D>("Rigidbody2D")
        .field("mass", &Rigidbody2D::mass_)
        .field("gravity_scale", &Rigidbody2D::gravity_scale_)
        .field("drag", &Rigidbody2D::drag_);
}

}  // namespace eng
