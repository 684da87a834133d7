// The cost of one fixed physics step on a level-sized scene: ten path pieces with their
// obstacles and pickup balls, ten hoops, and a chain of 200 balls following the head, with
// the whole track moved by the game before every step as a run does.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/app/register_engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/core/run_state.h"
#include "platform/core/time.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace {

using namespace eng;

struct Level {
    Scene scene;
    PhysicsWorld world;
    std::vector<GameObject*> track;  // pieces and hoops, moved every step
    std::vector<GameObject*> chain;  // head first
    int colliders = 0;

    GameObject* add_box(const char* name, Transform* parent, Vec3 local, Vec3 scale, bool trigger = false) {
        GameObject* g = scene.create_object(name, parent);
        g->transform().set_local_position(local);
        g->transform().set_local_scale(scale);
        g->add_component<BoxCollider>()->set_trigger(trigger);
        ++colliders;
        return g;
    }

    explicit Level(int chain_length) {
        run_state().reset();
        register_engine_components();
        provide_service<PhysicsWorld>(&world);
        float z = 0;
        for (int p = 0; p < 10; ++p) {
            const float len = p == 0 ? 80.f : 40.f;
            GameObject* piece = scene.create_object("Path");
            piece->set_tag("Touch");
            piece->transform().set_position({0, -static_cast<float>(p), z + len * 0.5f - 40.f});
            piece->transform().set_local_scale({2, 1, len});
            piece->add_component<MeshCollider>()->set_mesh("box_with_ramp");
            ++colliders;
            // 12 obstacles and 27 resting pickup balls (triggers with a body, gravity off).
            for (int o = 0; o < 12; ++o)
                add_box("Obstacle", &piece->transform(), {o % 2 ? 0.25f : -0.25f, 0.6f, -0.4f + 0.07f * o},
                        {0.35f, 0.2f, 0.05f});
            for (int b = 0; b < 27; ++b) {
                GameObject* ball = scene.create_object("tail", &piece->transform());
                ball->transform().set_local_position({b % 2 ? 0.15f : -0.15f, 0.75f, -0.45f + 0.033f * b});
                ball->transform().set_local_scale({0.5f, 1.f, 1.f / len});  // unit world scale
                auto* sc = ball->add_component<SphereCollider>();
                sc->set_radius(0.25f);
                sc->set_trigger(true);
                ball->add_component<Rigidbody>()->set_use_gravity(false);
                ++colliders;
            }
            track.push_back(piece);
            // The hoop in the gap after the piece: kinematic, a ring, two gates of three
            // colliders each and a trigger volume.
            GameObject* hoop = scene.create_object("Collector");
            hoop->set_tag("Collector");
            hoop->transform().set_position({0, 1.f - static_cast<float>(p), z + len - 40.f + 17.f});
            hoop->add_component<Rigidbody>()->set_kinematic(true);
            auto* ring = hoop->add_component<MeshCollider>();
            ring->set_mesh("ring");
            ring->set_ring(2.f, 0.15f);
            ++colliders;
            for (int gate = 0; gate < 2; ++gate) {
                GameObject* gobj = scene.create_object("Gate", &hoop->transform());
                for (int k = 0; k < 3; ++k)
                    add_box("GatePart", &gobj->transform(), {-1.f + k, 0, 0.2f * gate}, {0.9f, 2.f, 0.1f});
            }
            add_box("Volume", &hoop->transform(), {0, 0, 0}, {4, 4, 1}, true);
            track.push_back(hoop);
            z += len + 35.f;
        }
        // The chain: head and followers on the first piece, on layer 13.
        for (int i = 0; i < chain_length; ++i) {
            GameObject* b = scene.create_object(i == 0 ? "Head" : "followBall");
            b->set_layer(13);
            b->transform().set_position({0, 0.5f + 0.15f, 30.f - 0.3f * static_cast<float>(i)});
            b->add_component<SphereCollider>()->set_radius(0.15f);
            b->add_component<Rigidbody>();
            ++colliders;
            chain.push_back(b);
        }
        for (int i = 0; i < 20; ++i) world.step(Time::k_fixed_step);  // settle
    }
    ~Level() {
        world.clear();
        scene.clear();
        provide_service<PhysicsWorld>(nullptr);
    }

    // What a run does around each step: the track slides toward the player, the head slides
    // sideways, and every follower is pulled toward the ball ahead with a blended velocity.
    void game_step(float dt, bool move_track, float t) {
        if (move_track)
            for (GameObject* g : track) g->transform().translate({0, 0, -7.f * dt}, Space::World);
        Transform& head = chain[0]->transform();
        Vec3 hp = head.position();
        hp.x = 0.3f * std::sin(t);
        head.set_position(hp);
        Rigidbody* head_body = chain[0]->get_component<Rigidbody>();
        for (size_t i = 1; i < chain.size(); ++i) {
            Transform& ahead = chain[i - 1]->transform();
            Transform& me = chain[i]->transform();
            Vec3 target = ahead.position() - Vec3(0, 0, 0.3f);
            me.set_position(lerp(me.position(), target, dt * 12.f));
            auto* rb = chain[i]->get_component<Rigidbody>();
            rb->set_velocity(slerp_vec(rb->velocity(), head_body->velocity(), 0.12f));
        }
    }
};

void BM_LevelStep(benchmark::State& state) {
    const bool moving = state.range(0) != 0;
    Level level(static_cast<int>(state.range(1)));
    float t = 0;
    for (auto _ : state) {
        level.game_step(Time::k_fixed_step, moving, t);
        level.world.step(Time::k_fixed_step);
        t += Time::k_fixed_step;
    }
    auto s = level.world.stats();
    state.counters["colliders"] = s.colliders;
    state.counters["bodies"] = s.rigidbodies;
    state.counters["touching"] = s.touching_pairs;
}
BENCHMARK(BM_LevelStep)
    ->ArgNames({"moving", "chain"})
    ->Args({1, 200})
    ->Args({0, 200})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

// The game's moving of the track alone (no step), to tell its cost from the world's.
void BM_LevelGameSideOnly(benchmark::State& state) {
    Level level(200);
    float t = 0;
    for (auto _ : state) {
        level.game_step(Time::k_fixed_step, true, t);
        t += Time::k_fixed_step;
    }
}
BENCHMARK(BM_LevelGameSideOnly)->Unit(benchmark::kMicrosecond);

void BM_RaycastAfterTrackMoved(benchmark::State& state) {
    Level level(200);
    RaycastHit hit;
    for (auto _ : state) {
        for (GameObject* g : level.track) g->transform().translate({0, 0, -0.1f}, Space::World);
        benchmark::DoNotOptimize(level.world.raycast({0, 1, 30}, {0, 0, 1}, 3.f, k_all_layers, hit));
    }
}
BENCHMARK(BM_RaycastAfterTrackMoved)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere(benchmark::State& state) {
    Level level(200);
    std::vector<Collider*> out;
    for (auto _ : state) benchmark::DoNotOptimize(level.world.overlap_sphere({0, 0.6f, 20}, 3.f, layer_bit(13), out));
}
BENCHMARK(BM_OverlapSphere)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
