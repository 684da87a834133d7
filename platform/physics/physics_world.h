// The rigid-body world: every enabled collider and rigid body of the scene, stepped one fixed
// step at a time by the engine loop, with contact and trigger callbacks after each step, ray
// casts and sphere overlap queries, and the layer collision matrix.
//
// The engine owns one world and provides it as a service (provide_service<PhysicsWorld>).
// Components find it in on_enable; without a world they keep their settings and do nothing.
//
// Frame order (engine loop): while the accumulator holds a fixed step,
//     scene.run_fixed_update(); world.step(Time::k_fixed_step);
// step() reads the transforms the game wrote since the last step, simulates, writes the
// poses of moving bodies back to their transforms, then dispatches contact begin / persist /
// end and trigger enter / exit to the enabled components of both objects (and of the object
// carrying the Rigidbody, when the collider sits on a child of it): ends first, then begins,
// then persists. A collider that is disabled, deactivated or destroyed hears nothing more;
// its partners hear the end at the next step. Callbacks may disable, destroy or create
// anything; they never run outside step().
//
// Scene unload: call clear() BEFORE Scene::clear(), so that no callback runs while the scene
// is being torn down.
#pragma once
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/layers.h"
#include "platform/physics/raycast_hit.h"

namespace eng {

class Collider;
class Rigidbody;
class Rigidbody2D;

namespace detail {
struct WorldImpl;
}

class PhysicsWorld {
public:
    static constexpr float k_default_gravity = -9.81f;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 gravity() const;
    void set_gravity(const Vec3& g);

    // One simulation step of dt seconds (the engine passes Time::k_fixed_step). dt <= 0 does nothing.
    void step(float dt);

    // Brings the world up to date with the scene: new, changed and moved colliders and bodies.
    // step() and the queries do this themselves; it is public for tools and tests.
    void sync_transforms();

    // The nearest collider along the ray (direction need not be unit length) within
    // max_distance, on a layer in layer_mask. Triggers count only when hit_triggers is set.
    bool raycast(const Vec3& origin, const Vec3& direction, float max_distance, LayerMask layer_mask, RaycastHit& out,
                 bool hit_triggers = false);
    // Every enabled collider on a layer in layer_mask that overlaps the sphere, in a stable
    // order (registration order). Triggers count unless hit_triggers is false.
    std::vector<Collider*> overlap_sphere(const Vec3& center, float radius, LayerMask layer_mask = k_all_layers,
                                          bool hit_triggers = true);
    // The same, into a caller's vector (cleared first) so a per-frame query need not allocate.
    size_t overlap_sphere(const Vec3& center, float radius, LayerMask layer_mask, std::vector<Collider*>& out,
                          bool hit_triggers = true);

    // Whether colliders on layers a and b meet (contacts and triggers). All pairs do by default.
    void set_layer_collision(int a, int b, bool collide);
    bool layers_collide(int a, int b) const;

    // Forgets every collider, body and contact without callbacks (scene unload). Components
    // that are still alive are detached and register again when next enabled.
    void clear();

    struct Stats {
        int rigidbodies = 0;     // 3D bodies in the simulation
        int colliders = 0;       // enabled colliders known to the world
        int touching_pairs = 0;  // contact and trigger pairs touching after the last step
        int rigidbodies_2d = 0;
    };
    Stats stats() const;

    // Component side: colliders and bodies register in on_enable and leave in on_disable.
    void add_collider(Collider* c);
    void remove_collider(Collider* c);
    void add_rigidbody(Rigidbody* b);
    void remove_rigidbody(Rigidbody* b);
    void add_rigidbody_2d(Rigidbody2D* b);
    void remove_rigidbody_2d(Rigidbody2D* b);

    detail::WorldImpl& impl() { return *impl_; }

private:
    std::unique_ptr<detail::WorldImpl> impl_;
};

}  // namespace eng
