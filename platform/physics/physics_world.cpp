/*
 * Forwards registration, stepping and clearing to WorldImpl and answers ray casts and sphere
 * overlaps from the Bullet world. A query with valid input first calls sync(), so it sees
 * transforms changed since the last step. Bullet then offers objects to a callback that filters
 * them by layer and trigger flag, and collider_of() turns the object and child index that were hit
 * back into a collider.
 */
#include "platform/physics/physics_world.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/detail/world_impl.h"

namespace eng {

using detail::ColliderState;
using detail::ObjRef;

Transform* RaycastHit::transform() const { return object ? &object->transform() : nullptr; }

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<detail::WorldImpl>(this)) {}
// Defaulted here because unique_ptr needs the complete WorldImpl type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::set_gravity(const Vec3& g) {
    impl_->gravity = g;
    // Bullet's setGravity also writes the gravity of awake bodies, so the per-body setting has to
    // be applied after it, not before.
    impl_->world->setGravity(detail::bt(g));
    for (auto& b : impl_->bodies)
        if (b->body) impl_->set_body_gravity(*b);
}

void PhysicsWorld::step(float dt) { impl_->step(dt); }
void PhysicsWorld::sync_transforms() { impl_->sync(); }

// Writes both directions to keep the matrix symmetric: turning off layers 2 and 5 clears bit 5 of
// row 2 and bit 2 of row 5. Layers out of range are ignored.
void PhysicsWorld::set_layer_collision(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= k_layer_count || b >= k_layer_count) return;
    auto& m = impl_->matrix;
    auto set = [&](int x, int y) {
        if (collide)
            m[static_cast<size_t>(x)] |= 1u << y;
        else
            m[static_cast<size_t>(x)] &= ~(1u << y);
    };
    // Comparing row a alone is enough, as row b changes in step with it. Setting a value that
    // already holds costs no refilter.
    uint32_t before = m[static_cast<size_t>(a)];
    set(a, b);
    set(b, a);
    // Existing broadphase pairs were admitted under the old matrix: re-add everything.
    if (m[static_cast<size_t>(a)] != before) impl_->refilter_all = true;
}

bool PhysicsWorld::layers_collide(int a, int b) const {
    if (a < 0 || b < 0 || a >= k_layer_count || b >= k_layer_count) return false;
    return (impl_->matrix[static_cast<size_t>(a)] >> b) & 1u;
}

void PhysicsWorld::clear() { impl_->clear(); }

// Pairs that lost a side stay in the list marked dead for a while, so they are skipped in the
// count.
PhysicsWorld::Stats PhysicsWorld::stats() const {
    Stats s;
    s.rigidbodies = static_cast<int>(impl_->bodies.size());
    s.colliders = static_cast<int>(impl_->colliders.size());
    for (auto& p : impl_->current)
        if (!p.dead) ++s.touching_pairs;
    s.rigidbodies_2d = static_cast<int>(impl_->bodies_2d.size());
    return s;
}

void PhysicsWorld::add_collider(Collider* c) { impl_->add_collider(c); }
void PhysicsWorld::remove_collider(Collider* c) { impl_->remove_collider(c, true); }
void PhysicsWorld::add_rigidbody(Rigidbody* b) { impl_->add_rigidbody(b); }
void PhysicsWorld::remove_rigidbody(Rigidbody* b) { impl_->remove_rigidbody(b); }

// 2D bodies have no state record; world_ itself marks them as registered. The list holds plain
// pointers, so a body must be removed before it is destroyed.
void PhysicsWorld::add_rigidbody_2d(Rigidbody2D* b) {
    if (b->world_ == this) return;
    impl_->bodies_2d.push_back(b);
    b->world_ = this;
}

void PhysicsWorld::remove_rigidbody_2d(Rigidbody2D* b) {
    auto& v = impl_->bodies_2d;
    v.erase(std::remove(v.begin(), v.end(), b), v.end());
    b->world_ = nullptr;
}

namespace {

// Whether a query may see this Bullet object: layer, trigger flag, and bodies with shapes.
bool query_accepts(const btCollisionObject* o, LayerMask mask, bool triggers) {
    auto* r = static_cast<const ObjRef*>(o->getUserPointer());
    if (!r) return false;
    // A body with no solid collider has only a placeholder shape, which no query should report.
    if (r->body && r->body->child_map.empty()) return false;  // a body with no collider
    if (!(layer_bit(r->layer) & mask)) return false;
    // Triggers are recognised by their lack of contact response.
    if (!triggers && !o->hasContactResponse()) return false;
    return true;
}

// Keeps the closest hit, and with it the compound child that was hit, so that the ray cast can
// name one collider of a body made of several.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    LayerMask mask;
    bool triggers;
    int child = -1;
    RayCallback(const btVector3& from, const btVector3& to, LayerMask m, bool t)
        : ClosestRayResultCallback(from, to), mask(m), triggers(t) {}
    btVector3 inv_dir;
    unsigned int sign[3];
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!query_accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers)) return false;
        // The broadphase hands over every object: keep those whose box the ray crosses.
        btVector3 bounds[2] = {proxy->m_aabbMin, proxy->m_aabbMax};
        btScalar t = 0;
        // The closest fraction shrinks with each hit, so boxes that start beyond the best hit so
        // far are rejected without a shape test.
        return btRayAabb2(m_rayFromWorld, inv_dir, sign, bounds, t, 0, m_closestHitFraction);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        btScalar f = ClosestRayResultCallback::addSingleResult(r, normal_in_world);
        // For a compound, Bullet passes the child index in m_triangleIndex; a lone primitive has
        // no shape info and gives -1. The info lives only during this call, so the index is copied
        // now.
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return f;
    }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* query;
    const detail::WorldImpl* impl;
    LayerMask mask;
    bool triggers;
    std::vector<ColliderState*>* found;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != query && query_accepts(o, mask, triggers);
    }
    // The probe can arrive as either side, so the object and its child index must be taken from
    // the same, opposite side. A collider is pushed once per contact point, and the caller removes
    // the repeats.
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        bool first_is_query = w0->getCollisionObject() == query;
        const btCollisionObject* o = first_is_query ? w1->getCollisionObject() : w0->getCollisionObject();
        if (ColliderState* c = impl->collider_of(o, first_is_query ? i1 : i0)) found->push_back(c);
        return 0;
    }
};

}  // namespace

// On a miss or bad input, out is left reset, never holding an older hit.
bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float max_distance, LayerMask layer_mask,
                           RaycastHit& out, bool hit_triggers) {
    out = RaycastHit{};
    float len = glm::length(direction);
    // The negated comparisons also catch NaN, and a near-zero direction is refused because it is
    // divided by its length below.
    if (!(max_distance > 0) || !(len > 1e-12f) || !std::isfinite(len) || !std::isfinite(origin.x) ||
        !std::isfinite(origin.y) || !std::isfinite(origin.z))
        return false;
    impl_->sync();
    // Direction need not be unit length: (0, 0, -2) with a distance of 10 ends 10 units along -z.
    // The cap keeps an infinite distance from producing an infinite end point.
    Vec3 to = origin + direction / len * std::min(max_distance, 1e6f);
    RayCallback cb(detail::bt(origin), detail::bt(to), layer_mask, hit_triggers);
    cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // exact on boxes and hulls
    btVector3 d = cb.m_rayToWorld - cb.m_rayFromWorld;
    // The callback's box test needs these values before rayTest() runs. An axis the ray does not
    // move along gets a huge inverse in place of a division by zero.
    cb.inv_dir = btVector3(d.x() == 0 ? BT_LARGE_FLOAT : 1 / d.x(), d.y() == 0 ? BT_LARGE_FLOAT : 1 / d.y(),
                           d.z() == 0 ? BT_LARGE_FLOAT : 1 / d.z());
    for (int i = 0; i < 3; ++i) cb.sign[i] = cb.inv_dir[i] < 0;
    impl_->world->rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
    if (!cb.hasHit()) return false;
    ColliderState* c = impl_->collider_of(cb.m_collisionObject, cb.child);
    if (!c) return false;
    out.collider = c->comp;
    // Null when the collider belongs to no body.
    out.rigidbody = c->attached;
    out.object = c->comp->game_object();
    out.point = detail::to_vec(cb.m_hitPointWorld);
    Vec3 n = detail::to_vec(cb.m_hitNormalWorld);
    float nl = glm::length(n);
    out.normal = nl > 0 ? n / nl : Vec3(0);
    out.distance = glm::length(out.point - origin);
    return true;
}

// Replaces the contents of out with each touching collider once, in registration order. A negative
// or non-finite radius gives 0 and an empty list.
size_t PhysicsWorld::overlap_sphere(const Vec3& center, float radius, LayerMask layer_mask, std::vector<Collider*>& out,
                                    bool hit_triggers) {
    out.clear();
    if (!(radius >= 0) || !std::isfinite(radius) || !std::isfinite(center.x) || !std::isfinite(center.y) ||
        !std::isfinite(center.z))
        return 0;
    impl_->sync();
    // A radius of 0 works as a point test with a tiny sphere.
    btSphereShape sphere(std::max(radius, 1e-5f));
    // The probe is never added to the world, so it needs no removal and can live on the stack.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), detail::bt(center)));
    std::vector<ColliderState*>& found = impl_->query_scratch;
    found.clear();
    OverlapCallback cb;
    cb.query = &probe;
    cb.impl = impl_.get();
    cb.mask = layer_mask;
    cb.triggers = hit_triggers;
    cb.found = &found;
    impl_->world->contactTest(&probe, cb);
    // Sorting by serial puts repeats side by side, as unique() requires: serials 7, 3, 7 become 3,
    // 7. It also makes the result independent of Bullet's visiting order.
    std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->serial < b->serial; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    out.reserve(found.size());
    for (ColliderState* c : found) out.push_back(c->comp);
    return out.size();
}

std::vector<Collider*> PhysicsWorld::overlap_sphere(const Vec3& center, float radius, LayerMask layer_mask,
                                                    bool hit_triggers) {
    std::vector<Collider*> out;
    overlap_sphere(center, radius, layer_mask, out, hit_triggers);
    return out;
}

}  // namespace eng
