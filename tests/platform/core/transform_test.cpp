/*
 * Checks how a transform places an object through its parent's scale, rotation and position, and
 * how Euler angles, axes and moves in an object's own space agree with that.
 */
#include <gtest/gtest.h>

#include "platform/core/scene.h"

using namespace eng;

static void expect_near(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, ChildOfScaledPieceMapsLocalUnitsOntoThePiece) {
    Scene s;
    GameObject* piece = s.create_object("piece");
    piece->transform().set_position({0, 0, 100});
    piece->transform().set_local_scale({1, 40, 40});
    GameObject* obst = s.create_object("obst", &piece->transform());
    obst->transform().set_local_position({0.3f, 0.502f, -0.5f});
    // The parent's scale applies before its position: 0.502 * 40 = 20.08 in y, and -0.5 * 40 + 100
    // = 80 in z.
    expect_near(obst->transform().position(), {0.3f, 20.08f, 80.f});
}

TEST(Transform, ReparentKeepsWorldPlacementOrLocalValues) {
    Scene s;
    GameObject* a = s.create_object("a");
    a->transform().set_position({5, 0, 0});
    a->transform().set_euler_angles({0, 90, 0});
    GameObject* b = s.create_object("b");
    b->transform().set_position({1, 2, 3});
    // With true the world position is kept and the local values are worked out anew; with false,
    // as further down, the local values stay and the object moves in the world.
    b->transform().set_parent(&a->transform(), true);
    expect_near(b->transform().position(), {1, 2, 3});
    b->transform().set_parent(nullptr, true);
    expect_near(b->transform().position(), {1, 2, 3});
    b->transform().set_local_position({1, 0, 0});
    b->transform().set_parent(&a->transform(), false);
    expect_near(b->transform().local_position(), {1, 0, 0});
    expect_near(b->transform().position(), {5, 0, -1});  // +90 about y turns +x into -z
}

TEST(Transform, EulerRoundTripAndAxes) {
    for (Vec3 e : {Vec3{0, 180, 90}, Vec3{10, 20, 30}, Vec3{0, 180, 315}}) {
        Quat q = euler(e);
        // Rotations are compared, not angles, because different Euler triples can describe the
        // same rotation.
        EXPECT_TRUE(same_rotation(q, euler(to_euler(q)))) << e.x << " " << e.y << " " << e.z;
    }
    Scene s;
    GameObject* hoop = s.create_object("hoop");
    hoop->transform().set_euler_angles({0, 180, 45});
    expect_near(hoop->transform().forward(), {0, 0, -1});  // rolled hoop turned round still faces -z
}

TEST(Transform, TranslateInOwnAxes) {
    Scene s;
    GameObject* g = s.create_object("g");
    g->transform().set_euler_angles({0, 180, 90});
    // The half turn about y points the object's own +z at world -z, so moving -2 along it ends at
    // world z = +2. The roll of 90 leaves that axis alone.
    g->transform().translate(-Vec3{0, 0, 1} * 2.f, Space::Self);
    expect_near(g->transform().position(), {0, 0, 2});
}
