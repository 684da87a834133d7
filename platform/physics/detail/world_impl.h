// Inside of PhysicsWorld: the Bullet world and the records that tie components to Bullet
// objects. Only the .cpp files of platform/physics include this; Bullet stays in here.
//
// Representation:
// - every registered Rigidbody owns one btRigidBody whose shape is made of the solid
//   colliders on the body's own object (its "members");
// - every other registered collider (no body, a trigger, or on a child of a body's object)
//   owns a btCollisionObject flagged kinematic that follows its transform.
// Contact pairs are kept per collider, so a compound body reports which of its colliders
// touched. All records are created and rebuilt lazily in sync(), so the order in which
// components are enabled does not matter.
#pragma once
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/collider.h"
#include "platform/physics/detail/still_pairs.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/rigidbody_2d.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace eng::detail {

struct BodyState;
struct ColliderState;

// World placement of an object, derived from its transform chain.
struct Pose {
    Vec3 pos{0};
    Quat rot{1, 0, 0, 0};
    Vec3 scale{1};
    bool operator==(const Pose&) const = default;
};
Pose world_pose(const Transform& t);
bool finite(const Pose& p);
// A fingerprint of the chain of objects above t: it changes when t or any object above it
// changes parent, which may give a collider a different owning body.
uint64_t ancestry_of(const Transform& t);
// An object's layer as the world uses it (out-of-range layers count as 0..31's nearest).
int layer_of(const GameObject& g);

inline btVector3 bt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 to_vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion bt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat to_quat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform bt_transform(const Pose& p) { return btTransform(bt(p.rot), bt(p.pos)); }

// Broadphase groups. Fixed: static colliders and kinematic bodies; they never need to meet
// each other (unless one is a trigger). Placeholder bodies (no collider) are in no group.
enum : int {
    k_group_fixed = 1,
    k_group_dynamic = 2,
    k_group_trigger = 4,
    k_mask_fixed = k_group_dynamic | k_group_trigger,
    k_mask_dynamic = k_group_fixed | k_group_dynamic | k_group_trigger,
    k_mask_trigger = k_group_fixed | k_group_dynamic | k_group_trigger,
};

// What a Bullet object's user pointer points at.
struct ObjRef {
    BodyState* body = nullptr;          // a body object
    ColliderState* collider = nullptr;  // a collider's own object
    const void* owner = nullptr;        // the Rigidbody this object belongs to (same-body filter)
    int layer = 0;
};

// A built shape: one primitive, or a compound of several.
struct OwnedShape {
    std::vector<std::unique_ptr<btCollisionShape>> parts;
    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* root = nullptr;
    void reset() {
        compound.reset();
        parts.clear();
        root = nullptr;
    }
};

struct ShapePart {
    std::unique_ptr<btCollisionShape> shape;
    btTransform local;
};
// The pieces of a collider shape at the given world scale, in the object's local frame.
void build_parts(const ColliderShape& d, const Vec3& scale, std::vector<ShapePart>& out);
// World-space bounds of a collider shape placed at pose (no Bullet object needed).
Aabb shape_bounds(const ColliderShape& d, const Pose& pose);

struct ColliderState {
    Collider* comp = nullptr;
    uint64_t serial = 0;  // registration order: pair keys and query order
    size_t index = 0;     // position in WorldImpl::colliders
    ObjRef ref;

    Rigidbody* attached = nullptr;  // resolved owner body
    BodyState* body = nullptr;      // non-null: part of that body's shape

    std::unique_ptr<btCollisionObject> object;  // own object when not part of a body
    OwnedShape shape;
    bool in_world = false;

    // What sync() last saw, to notice changes.
    uint64_t ancestry = 0;
    int layer = 0;
    bool trigger = false;
    Pose pose;     // last pose applied to the Bullet object
    Pose current;  // pose read in this sync
    bool pose_valid = false;
    Vec3 shape_scale{1};

    bool attach_dirty = true;
    bool shape_dirty = true;
    bool readd = false;
    bool removed = false;
    bool warned = false;
};

struct BodyState {
    Rigidbody* comp = nullptr;
    uint64_t serial = 0;
    size_t index = 0;
    ObjRef ref;

    std::unique_ptr<btRigidBody> body;
    OwnedShape shape;
    std::vector<ColliderState*> members;    // solid colliders on the body's object
    std::vector<ColliderState*> child_map;  // compound child index -> member
    bool in_world = false;                  // in Bullet's world (it has a solid shape)
    bool ghost = false;                     // no solid collider: kept out of Bullet and integrated by us
    bool moved = false;                     // a ghost integrated this step, to be written back
    bool was_active = true;                 // awake after the last step (one that just fell asleep moved once more)
    bool was_kinematic = false;

    int layer = 0;
    Pose pose;  // last pose applied or written back
    Pose current;
    bool pose_valid = false;
    Vec3 shape_scale{1};

    bool config_dirty = true;
    bool shape_dirty = true;
    bool removed = false;
    bool warned = false;
};

// A pair of colliders touching after a step, a < b by serial.
struct Pair {
    ColliderState* a = nullptr;
    ColliderState* b = nullptr;
    Vec3 point{0};
    Vec3 normal{0};  // toward a
    bool trigger = false;
    bool announced = false;  // its enter has been dispatched
    bool dead = false;       // one side left the world since the diff
    bool same_key(const Pair& o) const { return a == o.a && b == o.b; }
    bool operator<(const Pair& o) const {
        return a->serial != o.a->serial ? a->serial < o.a->serial : b->serial < o.b->serial;
    }
};

enum class EventKind : uint8_t { Enter, Stay, Exit };

struct Event {
    EventKind kind;
    bool trigger;
    ColliderState* a;
    ColliderState* b;
    Vec3 point;
    Vec3 normal;        // toward a
    size_t pair_index;  // Enter / Stay: index into current pairs
};

// An end owed to a survivor because its partner left the world.
struct PendingExit {
    ColliderState* receiver;
    Collider* other;
    Rigidbody* other_body;
    bool trigger;
    Vec3 point;
    Vec3 normal;  // toward receiver
};

// The broadphase filter: group / mask, the layer matrix, and no pairs within one body.
struct PairFilter : btOverlapFilterCallback {
    const std::array<uint32_t, k_layer_count>* matrix = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Bullet's world with AABB updates left to us: sync() refreshes the objects it moves and the
// step's write-back refreshes the bodies that moved, so nothing is recomputed twice.
class BulletWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {}
};

struct WorldImpl {
    explicit WorldImpl(PhysicsWorld* owner);
    ~WorldImpl();

    PhysicsWorld* owner;
    // Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms (4.4 MB,
    // every page written when the pools are made); a level keeps a few hundred of each alive.
    // Past the pools Bullet takes more from the heap, so a long chain still works.
    static btDefaultCollisionConstructionInfo pool_sizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 512;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
        return info;
    }
    btDefaultCollisionConfiguration config{pool_sizes()};
    StillPairDispatcher dispatcher{&config};  // skips pairs that cannot have changed
    // Sweep and prune: the track moves as one block every step, so the sorted axes barely
    // change and an update costs a few swaps (a tree broadphase re-inserts every moved leaf).
    // Ray casts and overlaps do their own box tests (see the query callbacks), so no ray
    // accelerator tree is kept in step with it.
    // Its handles are made (and written) up front, 88 bytes each: 8192 is four times what a
    // 2000-ball chain on a level needs (about 2700 objects).
    static constexpr unsigned k_max_objects = 8192;
    static constexpr float k_world_extent = 10000.f;
    bt32BitAxisSweep3 broadphase{btVector3(-k_world_extent, -k_world_extent, -k_world_extent),
                                 btVector3(k_world_extent, k_world_extent, k_world_extent), k_max_objects, nullptr,
                                 true};
    btSphereBoxCollisionAlgorithm::CreateFunc sphere_box;
    btSphereBoxCollisionAlgorithm::CreateFunc box_sphere;
    bool warned_full = false;
    bool has_room();  // false (once logged) when the broadphase is full
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<BulletWorld> world;
    PairFilter filter;
    std::array<uint32_t, k_layer_count> matrix;
    btSphereShape placeholder{0.01f};

    Vec3 gravity{0, PhysicsWorld::k_default_gravity, 0};
    uint64_t next_serial = 1;
    bool refilter_all = false;

    std::vector<std::unique_ptr<ColliderState>> colliders;
    std::vector<std::unique_ptr<BodyState>> bodies;
    std::vector<Rigidbody2D*> bodies_2d;
    std::vector<std::unique_ptr<ColliderState>> dead_colliders;  // freed at the end of a step
    std::vector<std::unique_ptr<BodyState>> dead_bodies;

    std::vector<Pair> current, touching;
    std::vector<Event> events;  // ends, then begins, then persists (see diff_pairs)
    std::vector<Event> begins, persists;
    std::vector<PendingExit> pending_exits, exits_now;
    std::vector<ShapePart> parts_scratch;
    std::vector<ColliderState*> query_scratch;
    bool dispatching = false;
    uint64_t generation = 0;  // raised by clear()

    // Registration (PhysicsWorld forwards here).
    void add_collider(Collider* c);
    void remove_collider(Collider* c, bool notify);
    void add_rigidbody(Rigidbody* b);
    void remove_rigidbody(Rigidbody* b);
    void clear();

    // sync.cpp
    void sync();
    void resolve_attachment(ColliderState& c);
    void rebuild_body(BodyState& b);
    void rebuild_collider_shape(ColliderState& c);
    void add_collider_object(ColliderState& c);
    void apply_collider_pose(ColliderState& c);
    void apply_body_pose(BodyState& b);
    // A body that Bullet moves keeps a broadphase box a little larger than itself; the
    // broadphase hears of a move only along an axis the body has left its box on.
    static constexpr float k_loose_margin = 0.05f;
    static constexpr float k_loose_margin_max = 1.f;
    void update_moving_aabb(btRigidBody& body);
    void integrate_ghosts(float dt);
    void write_back();
    void build_shape(const std::vector<ColliderState*>& members, const Vec3& scale, OwnedShape& out,
                     std::vector<ColliderState*>* child_map);

    // contacts.cpp
    void collect_touching();
    void diff_pairs();
    void dispatch();
    void deliver(ColliderState& receiver, Collider* other, Rigidbody* other_body, EventKind kind, bool trigger,
                 const Vec3& point, const Vec3& normal);
    ColliderState* collider_of(const btCollisionObject* o, int child_index) const;

    void step(float dt);
    void free_dead();
    void set_body_gravity(BodyState& b);
};

}  // namespace eng::detail
