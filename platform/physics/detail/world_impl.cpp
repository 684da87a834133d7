// The world's set-up, registration of components, the step and clearing.
#include "platform/physics/detail/world_impl.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace eng::detail {

// Runs when the broadphase finds two boxes overlapping, so a pair refused here gets no contact
// test at all. The group and mask test comes first and reads no user pointers, so the casts below
// are reached only by pairs that pass it.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    // Both sides must accept each other. Two fixed objects give 1 & 6 = 0 and are refused; fixed
    // against dynamic gives 1 & 7 and 2 & 6, both non-zero, and goes on.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    auto* r0 = static_cast<const ObjRef*>(o0->getUserPointer());
    auto* r1 = static_cast<const ObjRef*>(o1->getUserPointer());
    if (!r0 || !r1) return true;                            // a query object
    if (r0->owner && r0->owner == r1->owner) return false;  // parts of one body never meet
    // One row is enough because set_layer_collision() writes both directions. Layers 3 and 5 test
    // bit 5 of row 3.
    return ((*matrix)[static_cast<size_t>(r0->layer)] >> r1->layer) & 1u;
}

WorldImpl::WorldImpl(PhysicsWorld* o) : owner(o) {
    matrix.fill(0xFFFFFFFFu);
    // The filter reads the live matrix through this pointer, so a change applies to the next pair
    // tested; pairs already admitted need refilter_all.
    filter.matrix = &matrix;
    // Bullet leaves its analytic sphere-box test unregistered and uses the general convex
    // test instead; balls on boxes are most of this game's contacts.
    box_sphere.m_swapped = true;
    // The table is keyed by the ordered pair of shape types, so each order needs its own entry.
    // Bullet keeps raw pointers to these functions, which is why they are members that live as
    // long as the dispatcher.
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphere_box);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &box_sphere);
    world = std::make_unique<BulletWorld>(&dispatcher, &broadphase, &solver, &config);
    world->setGravity(bt(gravity));
    world->getPairCache()->setOverlapFilterCallback(&filter);
    current.reserve(256);
    touching.reserve(256);
    events.reserve(256);
}

// Clearing here, while the Bullet world still exists, takes the objects out of it and resets the
// components' back pointers, which would otherwise dangle.
WorldImpl::~WorldImpl() { clear(); }

bool WorldImpl::has_room() {
    // With a limit of 32768, the last object is accepted while the world holds 32765; at 32766 the
    // sum reaches the limit and the answer is false.
    if (static_cast<unsigned>(world->getNumCollisionObjects()) + 2 < k_max_objects) return true;
    if (!warned_full) log_error("physics: too many colliders; new ones are left out of the simulation");
    warned_full = true;
    return false;
}

// Only makes the record; the dirty flags start out true, so sync() does the Bullet work.
// Registering twice is a no-op.
void WorldImpl::add_collider(Collider* c) {
    if (c->state_) return;
    auto s = std::make_unique<ColliderState>();
    s->comp = c;
    s->serial = next_serial++;
    s->index = colliders.size();
    // The state sits on the heap, so this address stays valid when the vector grows or swaps its
    // elements.
    s->ref.collider = s.get();
    GameObject* g = c->game_object();
    s->ancestry = ancestry_of(g->transform());
    s->layer = layer_of(*g);
    s->trigger = c->trigger_;
    c->state_ = s.get();
    c->world_ = owner;
    colliders.push_back(std::move(s));
}

// With notify true, partners that have heard an enter are owed an exit; clear() passes false and
// nobody is told.
void WorldImpl::remove_collider(Collider* c, bool notify) {
    ColliderState* s = c->state_;
    if (!s) return;
    if (s->body) {
        auto& m = s->body->members;
        m.erase(std::remove(m.begin(), m.end(), s), m.end());
        s->body->shape_dirty = true;
        s->body = nullptr;
    }
    if (s->in_world) world->removeCollisionObject(s->object.get());
    s->in_world = false;
    // Its pairs end now; the partners hear it at the next dispatch.
    for (Pair& p : current) {
        if (p.dead || (p.a != s && p.b != s)) continue;
        p.dead = true;
        // A pair whose enter was never dispatched ends silently, so no partner gets an exit
        // without an enter before it.
        if (!notify || !p.announced) continue;
        ColliderState* other = p.a == s ? p.b : p.a;
        // The stored normal points toward a. If a is leaving, the receiver is b, so (0, 1, 0)
        // becomes (0, -1, 0).
        Vec3 normal = p.a == s ? -p.normal : p.normal;
        pending_exits.push_back({other, c, s->attached, p.trigger, p.point, normal});
    }
    // Exits owed to the leaving collider are dropped, since its state is about to be freed. Exits
    // that name it as the other side stay when notify is true.
    pending_exits.erase(
        std::remove_if(pending_exits.begin(), pending_exits.end(),
                       [&](const PendingExit& e) { return e.receiver == s || (!notify && e.other == c); }),
        pending_exits.end());
    s->removed = true;
    c->state_ = nullptr;
    c->world_ = nullptr;
    // Swap-remove from the live list; the state itself lives on until the step ends, as
    // events of this step may still name it.
    size_t i = s->index;
    // Take ownership before the slot is overwritten, or the assignment would destroy the state.
    // With five colliders and i = 1, the one at 4 moves to 1 and its index is updated; the last
    // element needs no move.
    std::unique_ptr<ColliderState> own = std::move(colliders[i]);
    if (i + 1 != colliders.size()) {
        colliders[i] = std::move(colliders.back());
        colliders[i]->index = i;
    }
    colliders.pop_back();
    dead_colliders.push_back(std::move(own));
}

void WorldImpl::add_rigidbody(Rigidbody* b) {
    if (b->state_) return;
    auto s = std::make_unique<BodyState>();
    s->comp = b;
    s->serial = next_serial++;
    s->index = bodies.size();
    s->ref.body = s.get();
    s->ref.owner = b;
    s->layer = layer_of(*b->game_object());
    b->state_ = s.get();
    b->world_ = owner;
    bodies.push_back(std::move(s));
    // Colliders on this object and below may now belong to it.
    std::vector<Collider*> below;
    b->game_object()->get_components_in_children<Collider>(below, true);
    for (Collider* c : below)
        if (c->state_) c->state_->attach_dirty = true;
}

// Saves the motion on the component, frees its colliders from the body and retires the record.
// Colliders stay registered and are marked so that sync() resolves their owner again.
void WorldImpl::remove_rigidbody(Rigidbody* b) {
    BodyState* s = b->state_;
    if (!s) return;
    if (s->body) {
        if (!b->kinematic_) {
            b->velocity_ = to_vec(s->body->getLinearVelocity());
            b->angular_velocity_ = to_vec(s->body->getAngularVelocity());
        }
        b->asleep_ = s->body->getActivationState() == ISLAND_SLEEPING;
        if (s->in_world) world->removeRigidBody(s->body.get());
    }
    s->in_world = false;
    for (auto& c : colliders) {
        // Colliders on child objects are attached without being part of the body's shape, so both
        // links are tested. Only real members also lose their shape and pose.
        if (c->attached != b && c->body != s) continue;
        c->attach_dirty = true;
        if (c->body == s) {
            c->body = nullptr;
            c->shape_dirty = true;
            c->pose_valid = false;
        }
        c->attached = nullptr;
        c->ref.owner = nullptr;
    }
    // The component may be destroyed after this call, so waiting exits must not keep its pointer.
    for (PendingExit& e : pending_exits)
        if (e.other_body == b) e.other_body = nullptr;
    s->members.clear();
    s->child_map.clear();
    s->removed = true;
    b->state_ = nullptr;
    b->world_ = nullptr;
    size_t i = s->index;
    std::unique_ptr<BodyState> own = std::move(bodies[i]);
    if (i + 1 != bodies.size()) {
        bodies[i] = std::move(bodies.back());
        bodies[i]->index = i;
    }
    bodies.pop_back();
    dead_bodies.push_back(std::move(own));
}

// May be called from a contact callback. The pair and event lists are then still being walked, so
// pairs are only marked dead and the states are left for step() to free.
void WorldImpl::clear() {
    ++generation;
    while (!colliders.empty()) remove_collider(colliders.back()->comp, false);
    while (!bodies.empty()) remove_rigidbody(bodies.back()->comp);
    for (Rigidbody2D* b : bodies_2d) b->world_ = nullptr;
    bodies_2d.clear();
    for (Pair& p : current) p.dead = true;
    if (!dispatching) {
        current.clear();
        touching.clear();
        events.clear();
    }
    pending_exits.clear();
    dispatcher.still.clear();
    if (!dispatching) free_dead();
}

void WorldImpl::free_dead() {
    // Bullet objects of dead states are out of the world already; their pairs went with them.
    dead_colliders.clear();
    dead_bodies.clear();
}

void WorldImpl::step(float dt) {
    // The negated comparison also rejects NaN, and the dispatching test stops a callback from
    // starting a step inside a step.
    if (!(dt > 0) || !std::isfinite(dt) || dispatching) return;
    sync();
    // Zero substeps makes Bullet advance by exactly dt in one go, with no time carried over and no
    // interpolation.
    world->stepSimulation(dt, 0);
    dispatcher.still.end_step();
    integrate_ghosts(dt);
    write_back();
    const Vec2 g2{gravity.x, gravity.y};
    for (size_t i = 0; i < bodies_2d.size(); ++i) bodies_2d[i]->integrate(dt, g2);
    collect_touching();
    diff_pairs();
    dispatch();
    // Must come last: the events just dispatched hold raw pointers to states that may have been
    // removed meanwhile.
    free_dead();
}

}  // namespace eng::detail
