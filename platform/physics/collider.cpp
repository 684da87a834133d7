/*
 * Ties collider components to the physics world and marks their shapes for rebuilding. Enabling
 * registers a collider with the PhysicsWorld service; disabling or destroying takes it out. Size
 * and center setters store the value and set dirty flags, while shape() builds a fresh description
 * from the current fields whenever asked.
 */
#include "platform/physics/collider.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/services.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/detail/world_impl.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace eng {

Collider::Collider() = default;

Collider::~Collider() {
    // Only reached registered when the component is freed without on_disable (a world that
    // outlived its scene's teardown): leave quietly, naming no partner.
    if (world_) world_->impl().remove_collider(this, false);
}

void Collider::set_trigger(bool t) { trigger_ = t; }

void Collider::set_center(const Vec3& c) {
    if (c == center_) return;
    center_ = c;
    shape_changed();
}

void Collider::shape_changed() {
    if (!state_) return;
    state_->shape_dirty = true;
    // A body can carry several colliders, so its own shape is marked stale along with this one.
    if (state_->body) state_->body->shape_dirty = true;
}

Aabb Collider::bounds() const {
    // Without an object there is no transform to place the shape, so the result is the zero box at
    // the origin.
    if (!game_object()) return {};
    return detail::shape_bounds(shape(), detail::world_pose(transform()));
}

Rigidbody* Collider::attached_rigidbody() const {
    // The cached body is used only while it is not marked stale and the ancestry still matches;
    // otherwise the walk below finds the nearest enabled body, passing over disabled ones.
    if (state_ && !state_->attach_dirty && state_->ancestry == detail::ancestry_of(transform()))
        return state_->attached;
    for (GameObject* o = game_object(); o; o = o->parent())
        if (auto* rb = o->get_component<Rigidbody>(); rb && rb->enabled()) return rb;
    return nullptr;
}

void Collider::on_enable() {
    // A repeated enable must not add the collider twice.
    if (world_) return;
    if (auto* w = service<PhysicsWorld>()) w->add_collider(this);
}

void Collider::on_disable() {
    if (world_) world_->remove_collider(this);
}

void Collider::on_destroy() {
    if (world_) world_->remove_collider(this);
}

// Box.

void BoxCollider::set_size(const Vec3& s) {
    if (s == size_) return;
    size_ = s;
    shape_changed();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center_;
    s.size = size_;
    return s;
}

void BoxCollider::reflect() {
    auto b = registry().add<BoxCollider>("BoxCollider");
    reflect_base(b);
    b.field("size", &BoxCollider::size_);
}

// Sphere.

void SphereCollider::set_radius(float r) {
    // NaN never equals radius_, so the next test would let it through; non-finite values leave the
    // old radius.
    if (!std::isfinite(r)) return;
    if (r == radius_) return;
    radius_ = r;
    shape_changed();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center_;
    s.radius = radius_;
    return s;
}

void SphereCollider::reflect() {
    auto b = registry().add<SphereCollider>("SphereCollider");
    reflect_base(b);
    b.field("radius", &SphereCollider::radius_);
}

}  // namespace eng
