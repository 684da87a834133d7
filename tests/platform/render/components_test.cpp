// Headless behaviour of the drawing components: the main camera, particle state and
// simulation, trails.
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/run_state.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"

namespace {

using namespace eng;

// Gives each test an empty scene and a reset run state. The run state is reached through a free
// function and not owned by the fixture, so without the reset one test's changes could carry over
// into the next.
class Components : public ::testing::Test {
protected:
    void SetUp() override {
        run_state().reset();
    }
    void TearDown() override {
        scene.clear();
    }
    // Moves the shared clock on in frames of dt without updating any object. The small margin
    // keeps rounding in the summed t from adding a frame at the end.
    void advance(float seconds, float dt = 1.f / 60.f) {
        for (float t = 0; t < seconds - 1e-6f; t += dt) time().begin_frame(dt);
    }
    Scene scene;
};

TEST_F(Components, MainCameraIsTheEnabledOneTaggedMainCamera) {
    Camera* untagged = scene.create_object("Other")->add_component<Camera>();
    // An enabled camera is not enough: without the tag there is no main camera.
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* a = scene.create_object("A");
    a->set_tag("MainCamera");
    Camera* ca = a->add_component<Camera>();
    GameObject* b = scene.create_object("B");
    b->set_tag("MainCamera");
    Camera* cb = b->add_component<Camera>();
    // Both cameras qualify here, and the one made first is chosen.
    EXPECT_EQ(Camera::main(), ca);
    ca->set_enabled(false);
    EXPECT_EQ(Camera::main(), cb);
    // Switching off the object rules its camera out just as disabling the component does.
    b->set_active(false);
    EXPECT_EQ(Camera::main(), nullptr);
    (void)untagged;
}

TEST_F(Components, CameraProjectsLeftHanded) {
    GameObject* g = scene.create_object("Cam");
    auto* cam = g->add_component<Camera>();
    g->transform().set_position({0, 0, -10});
    // x and y are screen positions, with (270, 480) the middle of the view, and z is the distance
    // in front of the camera: from -10 to 0 gives 10.
    Vec3 centre = cam->world_to_screen_point({0, 0, 0});
    EXPECT_NEAR(centre.x, 270, 1e-3f);
    EXPECT_NEAR(centre.y, 480, 1e-3f);
    EXPECT_NEAR(centre.z, 10, 1e-4f);
    EXPECT_GT(cam->world_to_screen_point({1, 0, 0}).x, 270) << "+x is to the right";
    EXPECT_GT(cam->world_to_screen_point({0, 1, 0}).y, 480) << "+y is up";
    EXPECT_LT(cam->world_to_screen_point({0, 0, -20}).z, 0) << "behind the camera";
    // Turned 90 degrees about y, the camera looks along +x.
    g->transform().set_euler_angles({0, 90, 0});
    g->transform().set_position({0, 0, 0});
    EXPECT_NEAR(cam->world_to_screen_point({5, 0, 0}).x, 270, 1e-3f);
}

TEST_F(Components, ParticleStateFollowsTheClockHeadless) {
    GameObject* g = scene.create_object("Burst");
    auto* ps = g->add_component<ParticleSystem>();
    EXPECT_TRUE(ps->is_playing()) << "play_on_awake";
    ps->stop();
    EXPECT_FALSE(ps->is_playing());
    ps->looping = false;
    ps->duration = 1;
    ps->start_lifetime = 0.5f;
    ps->play();
    // Emission ends after the duration of 1 s, but the last particles may live 0.5 s longer, so
    // the system plays until 1.5 s. At 1.4 s it is playing without emitting, and at 1.6 s it is
    // over.
    advance(1.4f);
    EXPECT_TRUE(ps->is_playing());
    EXPECT_FALSE(ps->is_emitting());
    advance(0.2f);
    EXPECT_FALSE(ps->is_playing());
    // Speeds and rates clamp at zero.
    ps->set_simulation_speed(-1);
    ps->set_emission_rate_over_time(-5);
    EXPECT_EQ(ps->simulation_speed(), 0);
    EXPECT_EQ(ps->emission_rate_over_time(), 0);
}

TEST_F(Components, ParticlesEmitAtTheirRateWithinTheirBudget) {
    auto* ps = scene.create_object("Fx")->add_component<ParticleSystem>();
    ps->set_emission_rate_over_time(30);
    // Longer than all the time simulated before the next clear(), so no particle dies and the
    // counts depend on rate and budget alone.
    ps->start_lifetime = 10;
    ps->max_particles = 40;
    for (int i = 0; i < 30; ++i) ps->simulate(1.f / 30.f);
    // Thirty steps of 1/30 s make one second at 30 per second. The margin of one allows for
    // rounding in the emission's fractions.
    EXPECT_NEAR(ps->particle_count(), 30, 1);
    ps->set_simulation_speed(2);
    for (int i = 0; i < 30; ++i) ps->simulate(1.f / 30.f);
    EXPECT_EQ(ps->particle_count(), 40) << "capped at max_particles";
    ps->clear();
    // The speed is still 2, so 60 steps cover 4 s and would emit far more than 40. Ending at 20
    // shows that quality 0.5 halves the budget and not merely the rate.
    for (int i = 0; i < 60; ++i) ps->simulate(1.f / 30.f, 0.5f);
    EXPECT_EQ(ps->particle_count(), 20) << "a lower quality draws half";
    // Particles die at the end of their lives.
    ps->stop(true);
    ps->start_lifetime = 0.1f;
    // With emission stopped, these five are the only particles. At speed 2 they are 0.02 s old
    // after the first step and 0.42 s after the second, past their life of 0.1 s.
    ps->emit(5);
    ps->simulate(0.01f);
    EXPECT_EQ(ps->particle_count(), 5);
    ps->simulate(0.2f);
    EXPECT_EQ(ps->particle_count(), 0);
}

TEST_F(Components, DrawingParticlesLeavesTheGameRandomStreamAlone) {
    auto* ps = scene.create_object("Fx")->add_component<ParticleSystem>();
    rng().seed(42);
    for (int i = 0; i < 10; ++i) ps->simulate(0.1f);
    // The first value drawn after seeding with 42. It can match a fresh seeding only if simulate()
    // took nothing from this stream.
    float after = rng().value();
    rng().seed(42);
    EXPECT_EQ(rng().value(), after);
    EXPECT_GT(ps->particle_count(), 0);
}

TEST_F(Components, TrailKeepsItsRecentPathOnly) {
    GameObject* g = scene.create_object("Ball");
    auto* tr = g->add_component<TrailRenderer>();
    tr->time = 0.5f;
    tr->min_vertex_distance = 0.1f;
    // The ball moves 0.05 per sample, half the minimum distance, so not every sample may add a
    // point.
    for (int i = 0; i < 60; ++i) {
        g->transform().set_position({0, 0, i * 0.05f});
        tr->sample(i / 60.f);
    }
    ASSERT_FALSE(tr->points().empty());
    // The last sample is at 59/60 s, about 0.983, so with a trail time of 0.5 s points born before
    // about 0.483 must be gone.
    for (auto& p : tr->points()) EXPECT_GE(p.birth, 59 / 60.f - 0.5f - 1e-5f);
    for (size_t i = 1; i < tr->points().size(); ++i)
        EXPECT_GE(distance(tr->points()[i].position, tr->points()[i - 1].position), 0.1f - 1e-5f);
    tr->emitting = false;
    // By 5 s all points have outlived the trail time, and with emitting off no new one takes their
    // place.
    tr->sample(5);
    EXPECT_TRUE(tr->points().empty());
}

}  // namespace
