// Primitive meshes: closed shapes face outward (the back end culls clockwise-facing-away
// triangles, so an inward face would vanish), sizes match what the scene expects.
#include "platform/render/mesh.h"

#include <gtest/gtest.h>

namespace {

using namespace eng;

struct ShapeCase {
    const char* name;
    MeshParams params;
    Vec3 inside{0, 0, 0};  // a point well inside the solid
};

MeshParams shape(MeshShape s) {
    MeshParams p;
    p.shape = s;
    return p;
}

class ConvexShape : public ::testing::TestWithParam<ShapeCase> {};

// Every triangle of a convex shape, wound clockwise seen from outside (cross(b - a, c - a)
// outward in our left-handed space), points away from the shape's centre.
TEST_P(ConvexShape, EveryTriangleFacesOutward) {
    auto mesh = make_mesh(GetParam().params);
    ASSERT_GT(mesh->triangle_count(), 0u);
    Vec3 centre = GetParam().inside;
    for (size_t t = 0; t < mesh->indices.size(); t += 3) {
        const Vec3& a = mesh->vertices[mesh->indices[t]].position;
        const Vec3& b = mesh->vertices[mesh->indices[t + 1]].position;
        const Vec3& c = mesh->vertices[mesh->indices[t + 2]].position;
        Vec3 face = glm::cross(b - a, c - a);
        Vec3 mid = (a + b + c) / 3.f;
        ASSERT_GT(glm::dot(face, mid - centre), 0.f) << GetParam().name << " triangle " << t / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ConvexShape,
                         ::testing::Values(ShapeCase{"box", shape(MeshShape::Box)},
                                           ShapeCase{"sphere", shape(MeshShape::Sphere)},
                                           ShapeCase{"ramp", shape(MeshShape::Ramp), {0, -0.25f, 0.2f}},
                                           ShapeCase{"cylinder", shape(MeshShape::Cylinder)},
                                           ShapeCase{"cone", shape(MeshShape::Cone)},
                                           ShapeCase{"capsule", shape(MeshShape::Capsule)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Mesh, RingFacesAwayFromItsCentreLine) {
    MeshParams p = shape(MeshShape::Ring);
    p.radius = 0.4f;
    p.thickness = 0.05f;
    auto mesh = make_mesh(p);
    for (size_t t = 0; t < mesh->indices.size(); t += 3) {
        const Vec3& a = mesh->vertices[mesh->indices[t]].position;
        const Vec3& b = mesh->vertices[mesh->indices[t + 1]].position;
        const Vec3& c = mesh->vertices[mesh->indices[t + 2]].position;
        Vec3 mid = (a + b + c) / 3.f;
        Vec3 on_circle = glm::normalize(Vec3{mid.x, mid.y, 0}) * p.radius;
        ASSERT_GT(glm::dot(glm::cross(b - a, c - a), mid - on_circle), 0.f);
    }
    // The hole looks along z: the ring spans x and y, thin in z.
    EXPECT_NEAR(mesh->bounds_max.x, 0.45f, 1e-3f);
    EXPECT_NEAR(mesh->bounds_max.y, 0.45f, 1e-3f);
    EXPECT_NEAR(mesh->bounds_max.z, 0.05f, 1e-3f);
}

TEST(Mesh, BoxWithRampRisesAtTheFarEnd) {
    MeshParams p = shape(MeshShape::BoxWithRamp);
    p.ramp_length = 0.2f;
    p.ramp_height = 0.3f;
    auto mesh = make_mesh(p);
    EXPECT_NEAR(mesh->bounds_min.y, -0.5f, 1e-6f);
    EXPECT_NEAR(mesh->bounds_max.y, 0.8f, 1e-6f);
    // Nothing stands above the top face before the ramp starts.
    for (auto& v : mesh->vertices)
        if (v.position.y > 0.5f + 1e-5f) {
            EXPECT_GE(v.position.z, 0.3f - 1e-5f);
        }
    // The slope's normal leans back toward the ball rolling up it (-z) and up.
    bool slope = false;
    for (auto& v : mesh->vertices)
        if (v.normal.y > 0.1f && v.normal.z < -0.1f) slope = true;
    EXPECT_TRUE(slope);
}

TEST(Mesh, QuadFacesACameraLookingForward) {
    auto mesh = make_mesh(shape(MeshShape::Quad));
    ASSERT_EQ(mesh->triangle_count(), 2u);
    for (size_t t = 0; t < mesh->indices.size(); t += 3) {
        const Vec3& a = mesh->vertices[mesh->indices[t]].position;
        const Vec3& b = mesh->vertices[mesh->indices[t + 1]].position;
        const Vec3& c = mesh->vertices[mesh->indices[t + 2]].position;
        EXPECT_LT(glm::cross(b - a, c - a).z, 0.f);
    }
}

TEST(Mesh, SharedMeshesAreBuiltOncePerShape) {
    MeshParams a = shape(MeshShape::Box), b = shape(MeshShape::Box);
    b.radius = 7;  // does not shape a box
    EXPECT_EQ(shared_mesh(a), shared_mesh(b));
    MeshParams r1 = shape(MeshShape::Ring), r2 = shape(MeshShape::Ring);
    r2.thickness = 0.2f;
    EXPECT_NE(shared_mesh(r1), shared_mesh(r2));
}

TEST(Mesh, ShapeNamesRoundTrip) {
    for (const char* n : {"box", "sphere", "ring", "ramp", "box_with_ramp", "cylinder", "cone", "quad", "capsule"}) {
        MeshShape s;
        ASSERT_TRUE(parse_mesh_shape(n, s)) << n;
        EXPECT_STREQ(mesh_shape_name(s), n);
    }
    MeshShape s;
    EXPECT_FALSE(parse_mesh_shape("teapot", s));
}

}  // namespace
