// Rigid bodies: forces, velocities, gravity, kinematic switching, continuous collision, the
// 2D body, and the scene fields of the physics components.
#include "physics_fixture.h"
#include "platform/core/reflect.h"
#include "platform/physics/rigidbody_2d.h"

namespace physics_test {

namespace {

// Checks how bodies move by stepping them through the fixture's frame loop and comparing velocity
// and position with figures worked out by hand for a 0.02 s step. A test sets state on the
// component, calls steps(n), then reads the result from the component or the object's transform.
// The force and collision detection tests are parameterised, so one body of code runs per mode.
// The scene field test takes another path: it finds component types in the registry, writes JSON
// values through their field table while the object is dormant, and then makes it live.
struct ForceCase {
    const char* name;
    ForceMode mode;
    float expected_dv;  // velocity change after one step for a push of 10 on mass 2
};

struct ForceModeTest : PhysicsTest, ::testing::WithParamInterface<ForceCase> {};

}  // namespace

TEST_P(ForceModeTest, PushChangesVelocityByItsMode) {
    // Both balls share one world, so the second starts at x = 10, well out of the way of the
    // first, which keeps drifting during the second pass.
    for (bool before_first_step : {true, false}) {
        GameObject* g = ball(std::string("B") + (before_first_step ? "1" : "2"), {before_first_step ? 0.f : 10.f, 0, 0},
                             0.5f, false);
        body(g)->set_mass(2);
        // One step first, so that the push meets a body that has already been simulated; the other
        // pass pushes before any step has run.
        if (!before_first_step) steps(1);
        body(g)->add_force({10, 0, 0}, GetParam().mode);
        steps(1);
        EXPECT_NEAR(body(g)->velocity().x, GetParam().expected_dv, 1e-4f)
            << (before_first_step ? "new body" : "live body");
    }
}

// Force and Impulse are divided by the mass, Force and Acceleration are scaled by the step: the
// four expected changes are 0.1, 0.2, 5 and 10.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 10.f / 2.f * 0.02f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 10.f * 0.02f},
                                           ForceCase{"Impulse", ForceMode::Impulse, 10.f / 2.f},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 10.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ForceLastsOneStepAndRelativeForceUsesOwnAxes) {
    GameObject* g = ball("B", {0, 0, 0}, 0.5f, false);
    g->transform().set_euler_angles({0, 90, 0});  // forward is +x
    // For a mass of 1 the push gives 50 * 0.02 = 1 unit/s in a single step. Had it lasted all
    // three steps, the speed would be 3.
    body(g)->add_relative_force({0, 0, 50});
    steps(3);
    EXPECT_NEAR(body(g)->velocity().x, 1.f, 1e-4f);
    EXPECT_NEAR(body(g)->velocity().z, 0.f, 1e-4f);
}

TEST_F(PhysicsTest, GravityDragAndFreezeRotation) {
    GameObject* falling = ball("Falling", {0, 0, 0});
    GameObject* floating = ball("Floating", {5, 0, 0}, 0.5f, false);
    GameObject* dragged = ball("Dragged", {10, 0, 0}, 0.5f, false);
    body(dragged)->set_drag(5);
    body(dragged)->set_velocity({0, 0, 10});
    steps(50);
    EXPECT_NEAR(body(falling)->velocity().y, -9.81f, 0.01f);
    // Velocity is updated before position, so n steps fall g * dt * dt * n(n+1)/2, not g * t * t /
    // 2. For 50 steps that is 4.905 + 0.0981 = 5.003, which is where the second term comes from.
    EXPECT_NEAR(falling->transform().position().y, -0.5f * 9.81f - 0.5f * 9.81f * 0.02f, 0.02f);
    EXPECT_FLOAT_EQ(floating->transform().position().y, 0.f);
    // Drag multiplies the velocity by 1 - 5 * 0.02 = 0.9 in each step, leaving 10 * 0.9^50, about
    // 0.05.
    EXPECT_NEAR(body(dragged)->velocity().z, 10.f * std::pow(1.f - 5.f * 0.02f, 50.f), 0.01f);

    body(floating)->set_freeze_rotation(true);
    // The spin is set after the freeze and must still have no effect: the rotation has to remain
    // the identity.
    body(floating)->set_angular_velocity({0, 5, 0});
    steps(10);
    EXPECT_TRUE(same_rotation(floating->transform().rotation(), Quat(1, 0, 0, 0)));
}

TEST_F(PhysicsTest, KinematicSwitchHandsMotionBetweenGameAndPhysics) {
    // A spawned chain ball: kinematic in its template, made dynamic by the code.
    GameObject* g = ball("Follower", {0, 0, 0});
    body(g)->set_kinematic(true);
    steps(10);
    EXPECT_FLOAT_EQ(g->transform().position().y, 0.f);
    EXPECT_EQ(body(g)->velocity(), Vec3(0));
    body(g)->add_force({0, 100, 0}, ForceMode::Impulse);  // ignored while kinematic
    // If the impulse above were stored instead of dropped, it would fire here and throw the ball
    // upward. Gravity alone takes it down by about 0.22 in ten steps.
    body(g)->set_kinematic(false);
    steps(10);
    EXPECT_LT(g->transform().position().y, -0.1f);
    // The ball is falling at about 2 units/s here. Going kinematic must stop it where it is; a
    // velocity that lived on would carry it 0.4 further in ten steps.
    body(g)->set_kinematic(true);
    float y = g->transform().position().y;
    steps(10);
    EXPECT_FLOAT_EQ(g->transform().position().y, y);
}

TEST_F(PhysicsTest, SleepAndWake) {
    GameObject* g = ball("B", {0, 0, 0}, 0.5f, false);
    steps(1);
    body(g)->sleep();
    EXPECT_TRUE(body(g)->is_sleeping());
    // Setting a velocity has to wake the body, or the five steps below would not move it by 5 *
    // 0.02 = 0.1.
    body(g)->set_velocity({1, 0, 0});
    EXPECT_FALSE(body(g)->is_sleeping());
    steps(5);
    EXPECT_NEAR(g->transform().position().x, 0.1f, 1e-4f);
}

namespace {

struct CcdTest : PhysicsTest, ::testing::WithParamInterface<bool> {};

}  // namespace

TEST_P(CcdTest, ContinuousDetectionStopsAFastBallAtAThinBox) {
    const bool continuous = GetParam();
    box("Wall", {0, 0, 10}, {4, 4, 0.05f});
    GameObject* g = ball("Bullet", {0, 0, 0}, 0.2f, false);
    body(g)->set_collision_detection(continuous ? CollisionDetection::Continuous : CollisionDetection::Discrete);
    body(g)->set_velocity({0, 0, 300});  // 6 units per step
    // With discrete detection the centre goes from 0 to 6 to 12. The wall spans z 9.975 to 10.025
    // and the ball's radius is 0.2, so no step ends with the two overlapping.
    steps(10);
    if (continuous)
        EXPECT_LT(g->transform().position().z, 10.f);
    else
        EXPECT_GT(g->transform().position().z, 10.f);  // the case continuous detection is for
}

INSTANTIATE_TEST_SUITE_P(Modes, CcdTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Continuous" : "Discrete"; });

TEST_F(PhysicsTest, Rigidbody2DIntegratesInThePlaneAndForcesLastOneStep) {
    GameObject* g = scene.create_object("Heart");
    g->transform().set_position({1, 2, 7});
    auto* rb = g->add_component<Rigidbody2D>();
    rb->set_velocity({3, 5});
    rb->set_gravity_scale(0.5f);
    rb->add_force({100, 0});
    steps(1);
    // One step: v = (3 + 100 * 0.02, 5 - 4.905 * 0.02), then p += v * 0.02.
    EXPECT_NEAR(rb->velocity().x, 5.f, 1e-5f);
    EXPECT_NEAR(rb->velocity().y, 5.f - 4.905f * 0.02f, 1e-5f);
    EXPECT_NEAR(g->transform().position().x, 1.f + 5.f * 0.02f, 1e-5f);
    // The 2D body moves x and y and must leave the depth the game chose alone.
    EXPECT_FLOAT_EQ(g->transform().position().z, 7.f);
    steps(1);
    EXPECT_NEAR(rb->velocity().x, 5.f, 1e-5f);  // the force is gone
    EXPECT_EQ(world.stats().rigidbodies_2d, 1);
    // Deactivating the object takes its body out of the world's count at once, with no step in
    // between.
    g->set_active(false);
    EXPECT_EQ(world.stats().rigidbodies_2d, 0);
}

namespace {

// Resolves every reference to null. That is enough here because the fields set below hold numbers,
// flags, vectors and a shape name, none of which names another object.
struct NoRefs : BindContext {
    GameObject* object(std::string_view) override { return nullptr; }
    const Template* template_named(std::string_view) override { return nullptr; }
    Material* material(std::string_view) override { return nullptr; }
    GameObject* owner() override { return nullptr; }
};

// Sets scene fields on a component the way the scene loader does.
void set_fields(Component& c, const Json& fields) {
    const TypeInfo* t = c.type_info();
    // A failed ASSERT returns from this helper, not from the test that called it, so the caller
    // carries on with the remaining fields unset.
    ASSERT_NE(t, nullptr);
    NoRefs ctx;
    for (auto& [k, v] : fields.items()) {
        const FieldInfo* f = t->field(k);
        ASSERT_NE(f, nullptr) << k;
        f->set(c, v, ctx);
    }
}

}  // namespace

TEST_F(PhysicsTest, SceneFieldsConfigureTheComponents) {
    GameObject* g = scene.create_dormant("Ball");
    // The cast is unchecked: it relies on the registry name and the C++ type agreeing.
    auto* sc = static_cast<SphereCollider*>(g->attach(registry().find("SphereCollider")->create()));
    auto* rb = static_cast<Rigidbody*>(g->attach(registry().find("Rigidbody")->create()));
    set_fields(*sc, Json{{"radius", 0.25}, {"is_trigger", false}, {"center", {0, 0.5, 0}}});
    set_fields(*rb, Json{{"mass", 3},
                         {"drag", 0.5},
                         {"angular_drag", 1},
                         {"use_gravity", false},
                         {"is_kinematic", true},
                         {"continuous", true},
                         {"freeze_rotation", true}});
    EXPECT_FLOAT_EQ(sc->radius(), 0.25f);
    EXPECT_EQ(sc->center(), Vec3(0, 0.5f, 0));
    EXPECT_FLOAT_EQ(rb->mass(), 3);
    EXPECT_FLOAT_EQ(rb->drag(), 0.5f);
    EXPECT_FALSE(rb->use_gravity());
    EXPECT_TRUE(rb->is_kinematic());
    EXPECT_EQ(rb->collision_detection(), CollisionDetection::Continuous);
    EXPECT_TRUE(rb->freeze_rotation());
    // Until this call the object is dormant and its components are merely configured. Going live
    // registers the body and lets the collider find it.
    scene.make_live(g);
    EXPECT_EQ(world.stats().rigidbodies, 1);
    EXPECT_EQ(sc->attached_rigidbody(), rb);

    GameObject* m = scene.create_dormant("Piece");
    auto* mc = static_cast<MeshCollider*>(m->attach(registry().find("MeshCollider")->create()));
    set_fields(*mc, Json{{"mesh", "box_with_ramp"}, {"ramp_length", 0.3}, {"convex", false}});
    EXPECT_EQ(mc->mesh(), ColliderShape::Kind::BoxWithRamp);
    EXPECT_FLOAT_EQ(mc->shape().ramp_length, 0.3f);
    NoRefs ctx;
    // An unknown shape name given through the field table throws, whereas set_mesh reports it by
    // returning false.
    EXPECT_THROW(registry().find("MeshCollider")->field("mesh")->set(*mc, Json("teapot"), ctx), FieldError);
    EXPECT_NE(registry().find("BoxCollider")->field("size"), nullptr);
    EXPECT_NE(registry().find("Rigidbody2D")->field("gravity_scale"), nullptr);
}

}  // namespace physics_test
