// Ray casts and sphere overlaps: layer masks, triggers, disabled colliders, and shapes as
// placed and scaled now (not as of the last step).
#include "physics_fixture.h"

namespace physics_test {

TEST_F(PhysicsTest, RaycastTakesTheNearestColliderOnTheMaskedLayers) {
    GameObject* near = box("Near", {0, 0, 5}, {2, 2, 1});
    GameObject* far = box("Far", {0, 0, 10}, {2, 2, 1});
    far->set_layer(13);
    RaycastHit hit;
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 2}, 100, k_all_layers, hit));
    EXPECT_EQ(hit.object, near);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-4f);

    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 100, layer_bit(13), hit));
    EXPECT_EQ(hit.object, far);
    EXPECT_EQ(hit.transform(), &far->transform());

    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 100, layer_bit(3), hit));
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 4.f, k_all_layers, hit));  // too short
    EXPECT_EQ(hit.collider, nullptr);
    // Degenerate rays hit nothing rather than asserting inside the physics library.
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 0}, 100, k_all_layers, hit));
    EXPECT_FALSE(world.raycast({0, 0, NAN}, {0, 0, 1}, 100, k_all_layers, hit));
}

TEST_F(PhysicsTest, RaycastSkipsTriggersUnlessAsked) {
    box("Volume", {0, 0, 3}, {2, 2, 1}, false, true);
    GameObject* wall = box("Wall", {0, 0, 8}, {2, 2, 1});
    RaycastHit hit;
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 100, k_all_layers, hit));
    EXPECT_EQ(hit.object, wall);
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 100, k_all_layers, hit, true));
    EXPECT_EQ(hit.object->name(), "Volume");
}

TEST_F(PhysicsTest, RaycastSeesTheTrackWhereTheGameJustPutIt) {
    GameObject* hoop = box("Hoop", {0, 0, 20}, {2, 2, 0.2f});
    steps(1);
    hoop->transform().set_position({0, 0, 3});  // moved this frame, no step since
    RaycastHit hit;
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 5, k_all_layers, hit));
    EXPECT_EQ(hit.object, hoop);
    // A collider enabled this frame is seen at once, a disabled one no longer.
    hoop->get_component<Collider>()->set_enabled(false);
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 5, k_all_layers, hit));
    hoop->get_component<Collider>()->set_enabled(true);
    EXPECT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 5, k_all_layers, hit));
}

TEST_F(PhysicsTest, OverlapSphereFiltersByLayerAndTriggerInRegistrationOrder) {
    GameObject* a = ball("A", {1, 0, 0}, 0.5f, false);
    box("B", {-1, 0, 0}, {1, 1, 1});
    GameObject* t = box("T", {0, 1, 0}, {1, 1, 1}, false, true);
    GameObject* far = box("Far", {10, 0, 0}, {1, 1, 1});
    a->set_layer(13);
    t->set_layer(13);
    auto names = [](const std::vector<Collider*>& v) {
        std::vector<std::string> r;
        for (Collider* c : v) r.push_back(c->game_object()->name());
        return r;
    };
    EXPECT_EQ(names(world.overlap_sphere({0, 0, 0}, 1.f)), (std::vector<std::string>{"A", "B", "T"}));
    EXPECT_EQ(names(world.overlap_sphere({0, 0, 0}, 1.f, layer_bit(13))), (std::vector<std::string>{"A", "T"}));
    EXPECT_EQ(names(world.overlap_sphere({0, 0, 0}, 1.f, layer_bit(13), false)), std::vector<std::string>{"A"});
    EXPECT_EQ(names(world.overlap_sphere({0, 0, 0}, 1.f, layer_bit(0))), std::vector<std::string>{"B"});
    std::vector<Collider*> out{nullptr};
    EXPECT_EQ(world.overlap_sphere({10, 0, 0}, 0.1f, k_all_layers, out), 1u);
    EXPECT_EQ(out.front()->game_object(), far);
    EXPECT_EQ(world.overlap_sphere({0, 0, 0}, -1.f, k_all_layers, out), 0u);
}

TEST_F(PhysicsTest, ShapesFollowTheObjectsWorldScale) {
    // An obstacle: local scale (0.35, 0.006, 0.05) under a piece scaled (1, 40, 40).
    GameObject* piece = scene.create_object("Piece");
    piece->transform().set_local_scale({1, 40, 40});
    GameObject* obstacle = scene.create_object("Obstacle", &piece->transform());
    obstacle->transform().set_local_scale({0.35f, 0.006f, 0.05f});
    obstacle->add_component<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(world.raycast({0, 5, 0}, {0, -1, 0}, 10, k_all_layers, hit));
    EXPECT_NEAR(hit.point.y, 0.12f, 1e-3f);  // half of 0.006 * 40
    ASSERT_TRUE(world.raycast({0, 0, -5}, {0, 0, 1}, 10, k_all_layers, hit));
    EXPECT_NEAR(hit.point.z, -1.f, 1e-3f);  // half of 0.05 * 40
    Aabb b = obstacle->get_component<Collider>()->bounds();
    EXPECT_NEAR(b.size().x, 0.35f, 1e-4f);
    EXPECT_NEAR(b.size().y, 0.24f, 1e-4f);
    EXPECT_NEAR(b.size().z, 2.f, 1e-4f);

    // A scale change rebuilds the shape.
    piece->transform().set_local_scale({1, 80, 40});
    ASSERT_TRUE(world.raycast({0, 5, 0}, {0, -1, 0}, 10, k_all_layers, hit));
    EXPECT_NEAR(hit.point.y, 0.24f, 1e-3f);
}

TEST_F(PhysicsTest, SphereRadiusChangedAtRunTimeTakesEffect) {
    box("Floor", {0, 0, 0}, {10, 1, 10});
    GameObject* head = ball("Head", {0, 1.0f, 0});
    steps(30);
    ASSERT_NEAR(head->transform().position().y, 1.0f, 0.02f);
    head->get_component<SphereCollider>()->set_radius(0.6f);  // the landing radius
    steps(30);
    EXPECT_NEAR(head->transform().position().y, 1.1f, 0.02f);
    EXPECT_NEAR(head->get_component<Collider>()->bounds().size().x, 1.2f, 1e-4f);
}

TEST_F(PhysicsTest, MeshPrimitivesHaveTheirShapes) {
    // A path piece: box with a ramp at its far end (+z).
    GameObject* piece = scene.create_object("Piece");
    piece->transform().set_local_scale({2, 1, 10});
    auto* pm = piece->add_component<MeshCollider>();
    ASSERT_TRUE(pm->set_mesh("box_with_ramp"));
    pm->set_ramp(0.2f, 0.5f);
    // A hoop: ring of radius 2 in the x/y plane at z = 20.
    GameObject* hoop = scene.create_object("Hoop");
    hoop->transform().set_position({0, 0, 20});
    auto* hm = hoop->add_component<MeshCollider>();
    ASSERT_TRUE(hm->set_mesh("torus"));
    hm->set_ring(2.f, 0.2f);
    EXPECT_FALSE(hm->set_mesh("teapot"));
    EXPECT_EQ(hm->mesh(), ColliderShape::Kind::Ring);

    RaycastHit hit;
    auto top_at = [&](float z) {
        return world.raycast({0, 5, z}, {0, -1, 0}, 10, k_all_layers, hit) ? hit.point.y : -100.f;
    };
    EXPECT_NEAR(top_at(-2.f), 0.5f, 1e-3f);          // flat part
    EXPECT_NEAR(top_at(4.95f), 0.5f + 0.5f, 0.04f);  // top of the wedge
    EXPECT_NEAR(top_at(4.0f), 0.75f, 0.04f);         // halfway up the wedge

    EXPECT_FALSE(world.raycast({0, 0, 15}, {0, 0, 1}, 10, k_all_layers, hit));  // through the hole
    ASSERT_TRUE(world.raycast({0, 2, 15}, {0, 0, 1}, 10, k_all_layers, hit));   // into the tube
    EXPECT_EQ(hit.object, hoop);
    EXPECT_NEAR(hit.point.z, 19.8f, 0.02f);
    hm->set_convex(true);  // the filled disc
    EXPECT_TRUE(world.raycast({0, 0, 15}, {0, 0, 1}, 10, k_all_layers, hit));
}

}  // namespace physics_test
