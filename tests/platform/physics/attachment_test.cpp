// Which body a collider belongs to: a ball's collider joins the body on its own object
// whatever order the two register in, stays with it through re-parenting and re-enabling,
// and a collider on a child added later belongs to the body without changing its shape.
// The set-up mirrors the game's start: a head ball of scale 0.15 resting on a path piece
// whose top face is at y 20.
#include "physics_fixture.h"

namespace physics_test {

namespace {

constexpr float k_top = 20.f;
constexpr float k_head_y = k_top + 0.075f;
const Vec3 k_head_pos{0, k_head_y, -19.9f};

enum class Order { BodyFirst, ColliderFirst };

struct AttachCase {
    const char* name;
    Order order;
    bool sync_between;  // the world syncs (a query) after the first component registered
};

class AttachmentTest : public PhysicsTest {
protected:
    GameObject* piece = nullptr;

    void SetUp() override {
        PhysicsTest::SetUp();
        piece = scene.create_object("Path0");
        piece->transform().set_local_scale({1, 40, 40});
        piece->add_component<MeshCollider>()->set_mesh("box_with_ramp");
    }

    GameObject* head(Order order, bool sync_between) {
        GameObject* g = scene.create_object("HeadBall");
        g->transform().set_position(k_head_pos);
        g->transform().set_local_scale(Vec3(0.15f));
        auto add_body = [&] {
            auto* rb = g->add_component<Rigidbody>();
            rb->set_collision_detection(CollisionDetection::Continuous);
            rb->set_freeze_rotation(true);
        };
        auto add_collider = [&] { g->add_component<SphereCollider>()->set_radius(0.5f); };
        if (order == Order::BodyFirst)
            add_body();
        else
            add_collider();
        if (sync_between) world.sync_transforms();
        if (order == Order::BodyFirst)
            add_collider();
        else
            add_body();
        return g;
    }

    // What a ray straight down from above the ball meets first.
    Collider* seen_from_above(GameObject* g, float height = 0.5f) {
        RaycastHit hit;
        if (!world.raycast(g->transform().position() + Vec3(0, height, 0), {0, -1, 0}, 3.f, k_all_layers, hit))
            return nullptr;
        return hit.collider;
    }

    // The ball is a solid dynamic body: it rests on the piece, a ray meets it, and it falls
    // once the piece drops away.
    void expect_solid_dynamic_ball(GameObject* g, const std::string& when) {
        auto* rb = body(g);
        auto* col = g->get_component<SphereCollider>();
        EXPECT_NEAR(g->transform().position().y, k_head_y, 0.01f) << when;
        EXPECT_NEAR(rb->velocity().y, 0.f, 0.05f) << when;
        EXPECT_EQ(seen_from_above(g), col) << when;
        EXPECT_EQ(col->attached_rigidbody(), rb) << when;
        const Vec3 at = piece->transform().position();
        piece->transform().set_position(at - Vec3(0, 5, 0));
        steps(10);
        EXPECT_LT(g->transform().position().y, k_head_y - 0.1f) << when << ": the ball should fall";
        EXPECT_LT(rb->velocity().y, -1.f) << when;
        // Put the piece back under the ball and let it settle again.
        piece->transform().set_position(at);
        g->transform().set_position({g->transform().position().x, k_head_y, k_head_pos.z});
        rb->set_velocity({0, 0, 0});
        steps(20);
        EXPECT_NEAR(g->transform().position().y, k_head_y, 0.01f) << when << ": resting again";
    }
};

struct AttachOrderTest : AttachmentTest, ::testing::WithParamInterface<AttachCase> {};

}  // namespace

TEST_P(AttachOrderTest, HeadBallIsOneSolidBodyWhicheverComponentRegistersFirst) {
    GameObject* g = head(GetParam().order, GetParam().sync_between);
    steps(1);
    EXPECT_EQ(world.stats().rigidbodies, 1);
    EXPECT_EQ(world.stats().colliders, 2);
    steps(30);
    expect_solid_dynamic_ball(g, "at the start");
}

INSTANTIATE_TEST_SUITE_P(Orders, AttachOrderTest,
                         ::testing::Values(AttachCase{"BodyThenCollider", Order::BodyFirst, false},
                                           AttachCase{"ColliderThenBody", Order::ColliderFirst, false},
                                           AttachCase{"BodySyncedThenCollider", Order::BodyFirst, true},
                                           AttachCase{"ColliderSyncedThenBody", Order::ColliderFirst, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A character model: made at the scene root, then put under the resting ball as its child
// at the end of a frame, with a solid collider of its own and a trigger below it.
TEST_P(AttachOrderTest, ChildColliderAddedLaterBelongsToTheBodyWithoutReshapingIt) {
    GameObject* g = head(GetParam().order, GetParam().sync_between);
    steps(30);
    GameObject* model = scene.create_object("Model");
    model->transform().set_position({3, 25, 0});
    auto* model_col = model->add_component<SphereCollider>();
    model_col->set_radius(0.5f);
    GameObject* sensor = scene.create_object("Sensor", &model->transform());
    auto* sensor_col = sensor->add_component<BoxCollider>();
    sensor_col->set_trigger(true);
    steps(1);
    EXPECT_EQ(model_col->attached_rigidbody(), nullptr);  // a static collider until it moves under the ball

    model->transform().set_parent(&g->transform(), true);
    model->transform().set_local_position({0, 2, 0});  // 0.3 above the ball's centre
    model->transform().set_local_scale(Vec3(1));
    steps(1);
    EXPECT_EQ(model_col->attached_rigidbody(), body(g));
    EXPECT_EQ(sensor_col->attached_rigidbody(), body(g));
    EXPECT_EQ(seen_from_above(g, 1.f), model_col);  // the model sits above the ball
    steps(30);
    // Neither pushed by its own child nor made larger by it.
    EXPECT_NEAR(g->transform().position().y, k_head_y, 0.01f);
    EXPECT_NEAR(g->transform().position().x, 0.f, 1e-4f);
    EXPECT_EQ(seen_from_above(g, 0.15f), g->get_component<SphereCollider>());  // below the model

    // The child's collider goes where the ball goes.
    piece->transform().set_position({0, -5, 0});
    steps(10);
    const float y = g->transform().position().y;
    EXPECT_LT(y, k_head_y - 0.1f);
    RaycastHit hit;
    ASSERT_TRUE(world.raycast({0, y + 1.f, k_head_pos.z}, {0, -1, 0}, 3.f, k_all_layers, hit));
    EXPECT_EQ(hit.collider, model_col);
    EXPECT_EQ(hit.rigidbody, body(g));
    EXPECT_NEAR(hit.point.y, y + 0.3f + 0.075f, 0.02f);
}

TEST_P(AttachOrderTest, BodyKeepsItsShapeWhenItsObjectChangesParent) {
    GameObject* g = head(GetParam().order, GetParam().sync_between);
    steps(5);
    GameObject* holder = scene.create_object("Holder");
    holder->transform().set_position({0, 1, 0});
    g->transform().set_parent(&holder->transform(), true);
    steps(25);
    expect_solid_dynamic_ball(g, "under a parent");
    g->transform().set_parent(nullptr, true);
    steps(5);
    expect_solid_dynamic_ball(g, "back at the root");
}

TEST_P(AttachOrderTest, BodyRebuildsWhenItsComponentsAreReenabled) {
    GameObject* g = head(GetParam().order, GetParam().sync_between);
    auto* col = g->get_component<SphereCollider>();
    auto* rb = body(g);
    steps(30);

    // Without its collider the body falls through everything and nothing meets it.
    col->set_enabled(false);
    steps(5);
    EXPECT_LT(g->transform().position().y, k_head_y - 0.01f);
    EXPECT_NE(seen_from_above(g), col);
    col->set_enabled(true);
    g->transform().set_position(k_head_pos);
    rb->set_velocity({0, 0, 0});
    steps(20);
    expect_solid_dynamic_ball(g, "collider re-enabled");

    // Without its body the collider is static: it stays put and a ray still meets it.
    rb->set_enabled(false);
    steps(1);
    EXPECT_EQ(col->attached_rigidbody(), nullptr);
    EXPECT_EQ(seen_from_above(g), col);
    rb->set_enabled(true);
    steps(20);
    expect_solid_dynamic_ball(g, "body re-enabled");

    // The whole object switched off and on: both register again, in the object's order.
    g->set_active(false);
    steps(2);
    EXPECT_EQ(world.stats().rigidbodies, 0);
    g->set_active(true);
    steps(20);
    expect_solid_dynamic_ball(g, "object reactivated");
}

}  // namespace physics_test
