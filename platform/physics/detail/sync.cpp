// Bringing Bullet up to date with the scene before a step or a query, and writing the moved
// bodies back after a step.
//
// Cost per sync is one walk up the transform chain per collider and body plus compares; a
// Bullet object is touched only when its pose, shape or settings actually changed.
#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/detail/world_impl.h"

namespace eng::detail {

Pose world_pose(const Transform& t) {
    Pose p{t.local_position(), t.local_rotation(), t.local_scale()};
    for (const Transform* a = t.parent(); a; a = a->parent()) {
        p.pos = a->local_position() + a->local_rotation() * (a->local_scale() * p.pos);
        p.rot = a->local_rotation() * p.rot;
        p.scale = a->local_scale() * p.scale;
    }
    return p;
}

uint64_t ancestry_of(const Transform& t) {
    uint64_t h = 0;
    for (const Transform* a = t.parent(); a; a = a->parent()) {
        const auto p = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(a));
        h ^= p + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    }
    return h;
}

int layer_of(const GameObject& g) { return std::clamp(g.layer(), 0, k_layer_count - 1); }

bool finite(const Pose& p) {
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(p.pos[i]) || !std::isfinite(p.scale[i])) return false;
    for (int i = 0; i < 4; ++i)
        if (!std::isfinite(p.rot[i])) return false;
    return true;
}

namespace {

// The nearest enabled Rigidbody on the object or above it.
Rigidbody* nearest_body(GameObject* g) {
    for (GameObject* o = g; o; o = o->parent())
        if (auto* rb = o->get_component<Rigidbody>(); rb && rb->enabled()) return rb;
    return nullptr;
}

// Damping such that a velocity loses drag * dt of itself per fixed step, as a game's drag
// setting reads ("drag 1: about 2% slower every step").
float damping_for(float drag) {
    if (!(drag > 0)) return 0;
    float keep = 1.f - drag * Time::k_fixed_step;
    if (keep <= 0) return 1;
    return 1.f - std::pow(keep, 1.f / Time::k_fixed_step);
}

bool is_identity(const btTransform& t) { return t.getOrigin().fuzzyZero() && t.getRotation().getW() > 1.f - 1e-7f; }

}  // namespace

void WorldImpl::build_shape(const std::vector<ColliderState*>& members, const Vec3& scale, OwnedShape& out,
                            std::vector<ColliderState*>* child_map) {
    out.reset();
    if (child_map) child_map->clear();
    parts_scratch.clear();
    std::vector<ColliderState*> owners;
    for (ColliderState* m : members) {
        size_t before = parts_scratch.size();
        build_parts(m->comp->shape(), scale, parts_scratch);
        for (size_t i = before; i < parts_scratch.size(); ++i) owners.push_back(m);
    }
    if (parts_scratch.empty()) return;
    if (parts_scratch.size() == 1 && is_identity(parts_scratch[0].local)) {
        out.root = parts_scratch[0].shape.get();
        out.parts.push_back(std::move(parts_scratch[0].shape));
        if (child_map) child_map->push_back(owners[0]);
    } else {
        out.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts_scratch.size()));
        for (size_t i = 0; i < parts_scratch.size(); ++i) {
            out.compound->addChildShape(parts_scratch[i].local, parts_scratch[i].shape.get());
            out.parts.push_back(std::move(parts_scratch[i].shape));
            if (child_map) child_map->push_back(owners[i]);
        }
        out.root = out.compound.get();
    }
    parts_scratch.clear();
}

void WorldImpl::resolve_attachment(ColliderState& c) {
    c.attach_dirty = false;
    Rigidbody* rb = nearest_body(c.comp->game_object());
    if (rb && !rb->state_) rb = nullptr;  // not in this world (yet): it marks us when it joins
    BodyState* member_of = nullptr;
    if (rb && rb->game_object() == c.comp->game_object() && !c.trigger) member_of = rb->state_;

    if (rb != c.attached) c.readd = true;  // the same-body filter changes
    c.attached = rb;
    c.ref.owner = rb;
    if (member_of == c.body) return;

    if (c.body) {
        auto& m = c.body->members;
        m.erase(std::remove(m.begin(), m.end(), &c), m.end());
        c.body->shape_dirty = true;
    }
    if (member_of) {
        if (c.in_world) world->removeCollisionObject(c.object.get());
        c.in_world = false;
        c.object.reset();
        c.shape.reset();
        auto& m = member_of->members;
        auto at = std::find_if(m.begin(), m.end(), [&](ColliderState* o) { return o->serial > c.serial; });
        m.insert(at, &c);
        member_of->shape_dirty = true;
    } else {
        c.shape_dirty = true;
        c.pose_valid = false;
    }
    c.body = member_of;
}

void WorldImpl::set_body_gravity(BodyState& b) {
    bool on = b.comp->use_gravity_ && !b.comp->kinematic_;
    b.body->setGravity(on ? bt(gravity) : btVector3(0, 0, 0));
}

void WorldImpl::rebuild_body(BodyState& b) {
    Rigidbody& rb = *b.comp;
    const bool first = !b.body;
    if (b.in_world) world->removeRigidBody(b.body.get());
    b.in_world = false;

    if (b.shape_dirty || first) {
        build_shape(b.members, b.current.scale, b.shape, &b.child_map);
        b.shape_scale = b.current.scale;
    }
    btCollisionShape* shape = b.shape.root ? b.shape.root : &placeholder;

    float mass = std::isfinite(rb.mass_) ? std::max(rb.mass_, 1e-4f) : 1.f;
    btVector3 inertia(0, 0, 0);
    if (!rb.kinematic_) shape->calculateLocalInertia(mass, inertia);
    if (first) {
        btRigidBody::btRigidBodyConstructionInfo info(rb.kinematic_ ? 0.f : mass, nullptr, shape, inertia);
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b.ref);
    } else {
        b.body->setCollisionShape(shape);
        b.body->setMassProps(rb.kinematic_ ? 0.f : mass, inertia);
        b.body->updateInertiaTensor();
    }
    btRigidBody& body = *b.body;

    int flags =
        body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (rb.kinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setDamping(damping_for(std::isfinite(rb.drag_) ? rb.drag_ : 0.f),
                    damping_for(std::isfinite(rb.angular_drag_) ? rb.angular_drag_ : 0.f));
    body.setAngularFactor(rb.freeze_rotation_ ? 0.f : 1.f);
    body.setFlags(body.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);  // balls and boxes: not worth it
    body.setFriction(0.6f);

    if (rb.continuous_ && !rb.kinematic_ && b.shape.root) {
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 half = (hi - lo) * 0.5f;
        float r = std::max(std::min(half.x(), std::min(half.y(), half.z())), 1e-3f);
        body.setCcdMotionThreshold(r * 0.5f);
        body.setCcdSweptSphereRadius(r * 0.9f);
    } else {
        body.setCcdMotionThreshold(0);
        body.setCcdSweptSphereRadius(0);
    }

    // Velocities: a new body starts from what the component holds; a body turning kinematic
    // drops its velocity, one turning dynamic takes the component's.
    if (rb.kinematic_) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        if (first || b.was_kinematic) {
            body.setLinearVelocity(bt(rb.velocity_));
            body.setAngularVelocity(bt(rb.angular_velocity_));
        }
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
        if (first && rb.asleep_)
            body.forceActivationState(ISLAND_SLEEPING);
        else
            body.activate(true);
    }
    b.was_kinematic = rb.kinematic_;

    if (finite(b.current)) {
        btTransform t = bt_transform(b.current);
        body.setWorldTransform(t);
        body.setInterpolationWorldTransform(t);
        b.pose = b.current;
        b.pose_valid = true;
    }

    b.ref.layer = b.layer;
    b.ref.owner = &rb;
    // A body with nothing solid meets nothing: it stays out of Bullet's world, which saves a
    // broadphase entry for every resting pickup ball (their triggers are objects of their own).
    b.ghost = !b.shape.root;
    if (!b.ghost && has_room()) {
        world->addRigidBody(&body, rb.kinematic_ ? k_group_fixed : k_group_dynamic,
                            rb.kinematic_ ? k_mask_fixed : k_mask_dynamic);
        world->updateSingleAabb(&body);
        b.in_world = true;
    }
    set_body_gravity(b);
    if (first) {
        if (rb.pending_force_ != Vec3(0)) body.applyCentralForce(bt(rb.pending_force_));
        if (rb.pending_torque_ != Vec3(0)) body.applyTorque(bt(rb.pending_torque_));
    }
    rb.pending_force_ = rb.pending_torque_ = Vec3(0);
    b.config_dirty = b.shape_dirty = false;
}

void WorldImpl::rebuild_collider_shape(ColliderState& c) {
    std::vector<ColliderState*> one{&c};
    bool had = c.in_world;
    if (had) world->removeCollisionObject(c.object.get());
    c.in_world = false;
    build_shape(one, c.current.scale, c.shape, nullptr);
    c.shape_scale = c.current.scale;
    c.shape_dirty = false;
    if (!c.object) {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setUserPointer(&c.ref);
    }
    c.object->setCollisionShape(c.shape.root ? c.shape.root : &placeholder);
    c.readd = true;
}

void WorldImpl::add_collider_object(ColliderState& c) {
    if (c.in_world) world->removeCollisionObject(c.object.get());
    btCollisionObject& o = *c.object;
    int flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // Moved by the game at any time: never asleep, so the bodies resting on it wake with it.
    o.forceActivationState(DISABLE_DEACTIVATION);
    o.setFriction(0.6f);
    c.ref.layer = c.layer;
    if (finite(c.current)) {
        btTransform t = bt_transform(c.current);
        o.setWorldTransform(t);
        o.setInterpolationWorldTransform(t);
        c.pose = c.current;
        c.pose_valid = true;
    }
    c.readd = false;
    if (!has_room()) return;
    world->addCollisionObject(&o, c.trigger ? k_group_trigger : k_group_fixed,
                              c.trigger ? k_mask_trigger : k_mask_fixed);
    world->updateSingleAabb(&o);  // the sweep-and-prune proxy keeps no box of its own until told
    c.in_world = true;
}

void WorldImpl::apply_collider_pose(ColliderState& c) {
    if (c.pose_valid && c.current == c.pose) return;
    if (!finite(c.current)) {
        if (!c.warned)
            log_error("physics: collider on '" + c.comp->name() + "' has a non-finite transform; left in place");
        c.warned = true;
        return;
    }
    btTransform t = bt_transform(c.current);
    c.object->setWorldTransform(t);
    c.object->setInterpolationWorldTransform(t);
    world->updateSingleAabb(c.object.get());
    c.pose = c.current;
    c.pose_valid = true;
}

void WorldImpl::apply_body_pose(BodyState& b) {
    if (b.pose_valid && b.current == b.pose) return;
    if (!finite(b.current)) {
        if (!b.warned) log_error("physics: body on '" + b.comp->name() + "' has a non-finite transform; left in place");
        b.warned = true;
        return;
    }
    // Kinematic move or dynamic teleport: both transforms, so no velocity is derived from the
    // jump and nothing resting on it is dragged along.
    btTransform t = bt_transform(b.current);
    btRigidBody& body = *b.body;
    body.setWorldTransform(t);
    body.setInterpolationWorldTransform(t);
    if (!b.comp->kinematic_) body.activate(true);
    if (b.in_world) {
        if (b.comp->kinematic_)
            world->updateSingleAabb(&body);
        else
            update_moving_aabb(body);
    }
    b.pose = b.current;
    b.pose_valid = true;
}

void WorldImpl::sync() {
    if (refilter_all) {
        refilter_all = false;
        for (auto& c : colliders) c->readd = true;
        for (auto& b : bodies) b->config_dirty = true;
    }
    for (auto& bp : bodies) {
        BodyState& b = *bp;
        GameObject* g = b.comp->game_object();
        b.current = world_pose(g->transform());
        if (layer_of(*g) != b.layer) {
            b.layer = layer_of(*g);
            b.config_dirty = true;
        }
        if (b.current.scale != b.shape_scale) b.shape_dirty = true;
    }
    for (auto& cp : colliders) {
        ColliderState& c = *cp;
        GameObject* g = c.comp->game_object();
        // Any change of parent on the way up (a model put under the ball, a gate moved into
        // a hoop) may change the owning body, not only the collider's own parent.
        const uint64_t ancestry = ancestry_of(g->transform());
        if (ancestry != c.ancestry) {
            c.ancestry = ancestry;
            c.attach_dirty = true;
        }
        if (c.comp->trigger_ != c.trigger) {
            c.trigger = c.comp->trigger_;
            c.attach_dirty = true;
            c.readd = true;
        }
        if (layer_of(*g) != c.layer) {
            c.layer = layer_of(*g);
            c.readd = true;
            if (c.body) c.body->config_dirty = true;
        }
        if (c.attach_dirty) resolve_attachment(c);
        if (c.body) {
            if (c.shape_dirty) {
                c.body->shape_dirty = true;
                c.shape_dirty = false;
            }
            continue;
        }
        c.current = world_pose(g->transform());
        if (c.current.scale != c.shape_scale) c.shape_dirty = true;
    }
    for (auto& bp : bodies) {
        BodyState& b = *bp;
        if (b.config_dirty || b.shape_dirty || (!b.in_world && !b.ghost))
            rebuild_body(b);
        else
            apply_body_pose(b);
    }
    for (auto& cp : colliders) {
        ColliderState& c = *cp;
        if (c.body) continue;
        if (c.shape_dirty || !c.object) rebuild_collider_shape(c);
        if (c.readd || !c.in_world)
            add_collider_object(c);
        else
            apply_collider_pose(c);
    }
}

// The same integration Bullet does for its bodies, for the bodies kept out of it. One at rest
// with no gravity and no force is left alone (a resting pickup ball costs nothing).
void WorldImpl::integrate_ghosts(float dt) {
    for (auto& bp : bodies) {
        BodyState& b = *bp;
        if (!b.ghost || b.comp->kinematic_ || !b.body->isActive()) continue;
        btRigidBody& body = *b.body;
        if (body.getLinearVelocity().isZero() && body.getAngularVelocity().isZero() && body.getTotalForce().isZero() &&
            body.getTotalTorque().isZero() && body.getGravity().isZero())
            continue;
        body.applyGravity();
        body.integrateVelocities(dt);
        body.applyDamping(dt);
        btTransform t;
        body.predictIntegratedTransform(dt, t);
        body.proceedToTransform(t);
        body.clearForces();
        b.moved = true;
    }
}

void WorldImpl::write_back() {
    for (auto& bp : bodies) {
        BodyState& b = *bp;
        if (b.ghost) {
            if (!b.moved) continue;
            b.moved = false;
        } else {
            if (!b.in_world || b.comp->kinematic_) continue;
            const bool active = b.body->isActive();
            const bool moved = active || b.was_active;  // asleep since this step: it moved once more
            b.was_active = active;
            if (!moved) continue;
        }
        const btTransform& t = b.body->getWorldTransform();
        Vec3 p = to_vec(t.getOrigin());
        Quat q = to_quat(t.getRotation());
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
        Transform& tr = b.comp->transform();
        tr.set_position(p);
        if (!b.comp->freeze_rotation_) tr.set_rotation(q);
        // Remember the pose as the transform now reads back, so only a change made by the
        // game counts as a teleport at the next sync.
        b.pose = world_pose(tr);
        b.pose_valid = true;
        if (b.in_world) update_moving_aabb(*b.body);
    }
}

// The box Bullet would give the body (its shape at both transforms of the step, grown by the
// contact threshold), kept inside a looser box in the broadphase. Sweep and prune pays for
// every box edge that passes another on an axis, and a chain of balls resting side by side on
// one piece shares its heights to the micrometre: with exact boxes, the solver's jitter made
// every ball pass every other ball's edges on the height axis every step. A looser box only
// admits pairs a little early; contacts come from the shapes, so they are the same.
void WorldImpl::update_moving_aabb(btRigidBody& body) {
    btBroadphaseProxy* proxy = body.getBroadphaseHandle();
    if (!proxy) return;
    const btCollisionShape* shape = body.getCollisionShape();
    btVector3 lo, hi, lo2, hi2;
    shape->getAabb(body.getWorldTransform(), lo, hi);
    shape->getAabb(body.getInterpolationWorldTransform(), lo2, hi2);
    lo.setMin(lo2);
    hi.setMax(hi2);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    lo -= threshold;
    hi += threshold;
    if (!((hi - lo).length2() < btScalar(1e12))) {
        world->updateSingleAabb(&body);  // Bullet's own handling of a body gone wild
        return;
    }
    btVector3 box_lo = proxy->m_aabbMin, box_hi = proxy->m_aabbMax;
    bool changed = false;
    for (int i = 0; i < 3; ++i) {
        const float out = std::max(box_lo[i] - lo[i], hi[i] - box_hi[i]);
        if (out <= 0) continue;
        // A body that moves fast along an axis (falling, or pulled to and fro) gets room for
        // about two more such moves, so it does not leave its box again at the next step.
        const float margin = std::min(std::max(k_loose_margin, 2.f * out), k_loose_margin_max);
        box_lo[i] = lo[i] - margin;
        box_hi[i] = hi[i] + margin;
        changed = true;
    }
    if (changed) broadphase.setAabb(proxy, box_lo, box_hi, &dispatcher);
}

}  // namespace eng::detail
