// A scene with a physics world, stepped at the engine's fixed step, and a component that
// records the contact and trigger callbacks it hears.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/app/register_engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/scene_frame.h"
#include "platform/core/services.h"
#include "platform/core/run_state.h"
#include "platform/core/time.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace physics_test {

using namespace eng;

// Records callbacks as "enter Box", "stay Box", "exit Box", "trigger_enter Box", ... and
// runs an optional reaction on each.
struct Recorder : Component {
    std::vector<std::string> log;
    std::vector<Collision> collisions;
    std::function<void(Recorder&, const std::string& what, GameObject* other)> react;

    void note(const std::string& what, GameObject* other) {
        log.push_back(what + " " + other->name());
        if (react) react(*this, what, other);
    }
    void on_collision_enter(const Collision& c) override {
        collisions.push_back(c);
        note("enter", c.other);
    }
    void on_collision_stay(const Collision& c) override { note("stay", c.other); }
    void on_collision_exit(const Collision& c) override { note("exit", c.other); }
    void on_trigger_enter(Collider* o) override { note("trigger_enter", o->game_object()); }
    void on_trigger_exit(Collider* o) override { note("trigger_exit", o->game_object()); }

    int count(const std::string& entry) const {
        int n = 0;
        for (auto& e : log) n += e == entry;
        return n;
    }
    // The log without the persist entries, which depend on how long a contact lasted.
    std::vector<std::string> changes() const {
        std::vector<std::string> r;
        for (auto& e : log)
            if (e.rfind("stay ", 0) != 0) r.push_back(e);
        return r;
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    Scene scene;
    PhysicsWorld world;

    void SetUp() override {
        run_state().reset();
        register_engine_components();
        provide_service<PhysicsWorld>(&world);
    }
    void TearDown() override {
        world.clear();
        scene.clear();
        provide_service<PhysicsWorld>(nullptr);
    }

    // A collider-only box (static unless kinematic_body), size in world units.
    GameObject* box(const std::string& name, Vec3 pos, Vec3 size, bool kinematic_body = false, bool trigger = false) {
        GameObject* g = scene.create_object(name);
        g->transform().set_position(pos);
        auto* c = g->add_component<BoxCollider>();
        c->set_size(size);
        c->set_trigger(trigger);
        if (kinematic_body) g->add_component<Rigidbody>()->set_kinematic(true);
        return g;
    }
    // A dynamic ball; the collider is added before the body on purpose (order must not matter).
    GameObject* ball(const std::string& name, Vec3 pos, float radius = 0.5f, bool gravity = true) {
        GameObject* g = scene.create_object(name);
        g->transform().set_position(pos);
        g->add_component<SphereCollider>()->set_radius(radius);
        g->add_component<Rigidbody>()->set_use_gravity(gravity);
        return g;
    }
    static Rigidbody* body(GameObject* g) { return g->get_component<Rigidbody>(); }
    static Recorder* recorder(GameObject* g) {
        if (auto* r = g->get_component<Recorder>()) return r;
        return g->add_component<Recorder>();
    }

    // n engine frames of one fixed step each.
    void steps(int n) {
        for (int i = 0; i < n; ++i) frame(Time::k_fixed_step);
    }
    // One engine frame of dt seconds of real time: clamped, then as many fixed steps as the
    // accumulator holds.
    void frame(float dt) { scene_frame.run(scene, dt); }
    FrameHooks physics_hooks() {
        FrameHooks h;
        h.physics = [this](float step) { world.step(step); };
        return h;
    }
    SceneFrame scene_frame{physics_hooks()};
};

}  // namespace physics_test
