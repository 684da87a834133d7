/*
 * Ties a collider to the PhysicsWorld service: enabling registers it if there is a world, and
 * disabling or destroying removes it. Changes to its shape only set dirty flags in the shared
 * state.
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
    // Without a state there is nothing to mark; shape() reads the current fields whenever it is
    // called.
    if (!state_) return;
    state_->shape_dirty = true;
    if (state_->body) state_->body->shape_dirty = true;
}

Aabb Collider::bounds() const {
    if (!game_object()) return {};
    return detail::shape_bounds(shape(), detail::world_pose(transform()));
}

Rigidbody* Collider::attached_rigidbody() const {
    // The cached body is used only while it is not marked dirty and the chain of parents still
    // matches. Otherwise the walk starts at this object and goes up, passing over disabled bodies.
    if (state_ && !state_->attach_dirty && state_->ancestry == detail::ancestry_of(transform()))
        return state_->attached;
    for (GameObject* o = game_object(); o; o = o->parent())
        if (auto* rb = o->get_component<Rigidbody>(); rb && rb->enabled()) return rb;
    return nullptr;
}

void Collider::on_enable() {
    if (world_) return;
    if (auto* w = service<PhysicsWorld>()) w->add_collider(this);
}

void Collider::on_disable() {
    if (world_) world_->remove_collider(this);
}

void Collider::on_destroy() {
    if (world_) world_->remove_collider(this);
}

}  // namespace eng
