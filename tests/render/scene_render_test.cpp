// Draws small scenes offscreen and checks the pictures.
#include <filesystem>

#include "platform/core/game_object.h"
#include "platform/render/image.h"
#include "platform/render/shadow_projector.h"
#include "tests/render/render_fixture.h"

namespace {

using namespace eng;

class SceneRender : public test::RenderScene {};

TEST_F(SceneRender, DrawsLitShapesOverTheSky) {
    // This has to come before the drawing below, all of which needs a GL context.
    REQUIRE_GL();
    render_settings().fog_color = {0.93f, 0.95f, 0.98f, 1};
    render_settings().fog_start = 40;
    render_settings().fog_end = 140;
    add_camera({0, 6, -9}, {25, 0, 0});
    add_light({50, -30, 0});
    Material* path = material({0.95f, 0.3f, 0.35f, 1});
    Material* obstacle = material({0.2f, 0.55f, 0.95f, 1});
    Material* ball = material({1.f, 0.8f, 0.15f, 1});
    Material* hoop = material({0.3f, 0.85f, 0.45f, 1});
    add_mesh("Path", MeshShape::BoxWithRamp, {0, 0, 20}, {4, 0.5f, 50}, path);
    // Even indices stand at x = -1 and odd ones at x = 1, five units apart, so z runs from 2 to
    // 27.
    for (int i = 0; i < 6; ++i) {
        MeshRenderer* o =
            add_mesh("Obstacle", MeshShape::Box, {i % 2 ? 1.f : -1.f, 0.75f, 2.f + i * 5.f}, {1.5f, 1, 0.6f}, obstacle);
        GameObject* s = scene.create_object("Shadow", &o->game_object()->transform());
        s->transform().set_local_position({0, 0.2f, 0});
        // A positive pitch tilts the view down, as the camera's 25 degrees do, so 90 aims the
        // projector straight at the path.
        s->transform().set_euler_angles({90, 0, 0});
        auto* sp = s->add_component<ShadowProjector>();
        sp->orthographic_size = 0.9f;
        sp->aspect_ratio = 1.3f;
        // The obstacle's y scale is 1, so the projector sits at height 0.75 + 0.2 = 0.95. A reach
        // of 2 takes it past the path, which is centred at height 0.
        sp->far_clip_plane = 2;
        sp->strength = 0.6f;
    }
    for (int i = 0; i < 8; ++i)
        add_mesh("Ball", MeshShape::Sphere, {0.3f * (i % 3) - 0.3f, 0.5f, -2.f + i * 0.6f}, Vec3{0.5f}, ball);
    MeshParams ring;
    ring.shape = MeshShape::Ring;
    ring.radius = 0.45f;
    ring.thickness = 0.06f;
    // The shape given to add_mesh brings no radius or thickness, so set_mesh then replaces it with
    // the ring described above.
    add_mesh("Hoop", MeshShape::Ring, {0, 2.5f, 30}, Vec3{5}, hoop)->set_mesh(ring);

    frame();
    Image img = renderer->read_pixels();
    // The pixel positions read below are fixed for this size, so a mismatch ends the test here.
    ASSERT_EQ(img.width, 540);
    ASSERT_EQ(img.height, 960);
    std::string out = std::filesystem::temp_directory_path() / "chainroll_scene.png";
    ASSERT_TRUE(write_png(out, img));
    // The top of the view is sky: bluish, bright.
    uint32_t sky = img.pixel(270, 5);
    // Red is in the top byte and blue in bits 8 to 15, so this asks for more blue than red.
    EXPECT_GT((sky >> 8) & 0xff, (sky >> 24) & 0xff) << std::hex << sky;
    // The path piece fills the bottom centre: red dominates.
    uint32_t floor = img.pixel(270, 900);
    // The path's own colour has red 0.95 against green 0.3, about 242 against 77. A margin of 60
    // leaves room for lighting and fog.
    EXPECT_GT((floor >> 24) & 0xff, ((floor >> 16) & 0xff) + 60) << std::hex << floor;
}

}  // namespace
