// Draws small scenes offscreen and checks the pictures.
#include <filesystem>

#include "platform/core/game_object.h"
#include "platform/render/canvas_2d.h"
#include "platform/render/emoji_atlas.h"
#include "platform/render/image.h"
#include "platform/render/particle_system.h"
#include "platform/render/shadow_projector.h"
#include "platform/render/text_mesh.h"
#include "platform/render/trail_renderer.h"
#include "tests/platform/render/render_fixture.h"

namespace {

using namespace eng;

class SceneRender : public test::RenderScene {};

// The PNG goes to disk before any colour check, so a failed check still leaves the picture to look
// at. Nothing removes it afterwards, and the next run writes to the same path.
TEST_F(SceneRender, DrawsLitShapesOverTheSky) {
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
    for (int i = 0; i < 6; ++i) {
        // Obstacles alternate sides and stand 5 units apart: i = 0 is at x -1, z 2, and i = 5 is
        // at x 1, z 27.
        MeshRenderer* o =
            add_mesh("Obstacle", MeshShape::Box, {i % 2 ? 1.f : -1.f, 0.75f, 2.f + i * 5.f}, {1.5f, 1, 0.6f}, obstacle);
        // The projector is a child of its obstacle, so its position is local. It sits 0.2 above
        // the obstacle's centre at y 0.75, and the 90 degree pitch aims it down. A reach of 2 then
        // runs from about y 0.95 to below the path's centre at y 0.
        GameObject* s = scene.create_object("Shadow", &o->game_object()->transform());
        s->transform().set_local_position({0, 0.2f, 0});
        s->transform().set_euler_angles({90, 0, 0});
        auto* sp = s->add_component<ShadowProjector>();
        sp->orthographic_size = 0.9f;
        sp->aspect_ratio = 1.3f;
        sp->far_clip_plane = 2;
        sp->strength = 0.6f;
    }
    // x cycles through -0.3, 0 and 0.3 while z climbs by 0.6, so the balls form a zigzag from z -2
    // to z 2.2.
    for (int i = 0; i < 8; ++i)
        add_mesh("Ball", MeshShape::Sphere, {0.3f * (i % 3) - 0.3f, 0.5f, -2.f + i * 0.6f}, Vec3{0.5f}, ball);
    // The renderer is first added with the plain Ring shape, then set_mesh gives it these
    // parameters for a thinner or thicker hoop.
    MeshParams ring;
    ring.shape = MeshShape::Ring;
    ring.radius = 0.45f;
    ring.thickness = 0.06f;
    add_mesh("Hoop", MeshShape::Ring, {0, 2.5f, 30}, Vec3{5}, hoop)->set_mesh(ring);

    frame();
    Image img = renderer->read_pixels();
    // The size is asserted, not just expected, because the fixed pixel positions below only make
    // sense in a 540 x 960 picture.
    ASSERT_EQ(img.width, 540);
    ASSERT_EQ(img.height, 960);
    std::string out = std::filesystem::temp_directory_path() / "chainroll_scene.png";
    ASSERT_TRUE(write_png(out, img));
    // The top of the view is sky: bluish, bright.
    uint32_t sky = img.pixel(270, 5);
    // Pixels are packed as 0xRRGGBBAA, so a shift of 8 gives blue and a shift of 24 gives red.
    EXPECT_GT((sky >> 8) & 0xff, (sky >> 24) & 0xff) << std::hex << sky;
    // The path piece fills the bottom centre: red dominates.
    uint32_t floor = img.pixel(270, 900);
    // Here red is compared with green (shift 16). The path's own colour has 0.95 against 0.3,
    // which leaves ample room for the margin of 60 after lighting.
    EXPECT_GT((floor >> 24) & 0xff, ((floor >> 16) & 0xff) + 60) << std::hex << floor;
}

}  // namespace

namespace {

using namespace eng;

// Helpers for checking colours at places in the world instead of at hand-measured pixels. The
// channel functions split the packed value that at() returns.
class Pictures : public test::RenderScene {
protected:
    // The picture's pixel under a world point, as 0xRRGGBBAA.
    uint32_t at(const Image& img, Camera* cam, Vec3 world) {
        // Screen y counts up from the bottom while image rows count down from the top, hence 960 -
        // s.y. This holds only for the 540 x 960 picture, so the tests with a wide window read
        // fixed pixels instead. The point must be inside the view: a screen y of 0 would ask for
        // row 960, one past the last.
        Vec3 s = cam->world_to_screen_point(world);
        return img.pixel(static_cast<int>(s.x), static_cast<int>(960 - s.y));
    }
    static int r(uint32_t p) { return (p >> 24) & 0xff; }
    static int g(uint32_t p) { return (p >> 16) & 0xff; }
    static int b(uint32_t p) { return (p >> 8) & 0xff; }
    // A plain sum of the channels, from 0 to 765, with no weighting. Thresholds such as 300 and
    // 700 are on this scale.
    static int luma(uint32_t p) { return r(p) + g(p) + b(p); }
};

// Colours set per renderer must not split the batch: all the balls share a mesh and start from one
// material, and they still have to go out as a single instanced draw.
TEST_F(Pictures, AChainOfBallsIsOneDrawCallWhateverTheirColours) {
    REQUIRE_GL();
    Camera* cam = add_camera({0, 12, -9}, {45, 0, 0});
    add_light({50, 20, 0});
    Material* ball = material(Color::white());
    std::vector<MeshRenderer*> balls;
    // Twenty columns by ten rows, 0.4 apart: x runs from -3.8 to 3.8 and z from 0 to 3.6.
    for (int i = 0; i < 200; ++i)
        balls.push_back(
            add_mesh("Ball", MeshShape::Sphere, {(i % 20) * 0.4f - 3.8f, 0, (i / 20) * 0.4f}, Vec3{0.35f}, ball));
    // Each ball gets its own colour, as pickups do.
    for (int i = 0; i < 200; ++i)
        balls[i]->material()->set_color(i % 20 < 10 ? Color{1, 0.1f, 0.1f, 1} : Color{0.1f, 0.2f, 1, 1});
    add_mesh("Piece", MeshShape::Box, {0, -1, 2}, {10, 0.5f, 10}, material({0.9f, 0.9f, 0.9f, 1}));
    frame();
    const FrameStats& s = renderer->last_frame();
    // 200 balls and the one piece beneath them.
    EXPECT_EQ(s.instances, 201);
    EXPECT_EQ(s.draw_calls, 4) << "sky, the balls, the piece, the resolve";
    Image img = renderer->read_pixels();
    // Both points lie on a ball in row 4 (z 1.6). x -2.2 is column 4, which is red, and x 2.2 is
    // column 15, which is blue. If the instances lost their own colours, at least one of the two
    // checks would fail.
    uint32_t left = at(img, cam, {-2.2f, 0.1f, 1.6f}), right = at(img, cam, {2.2f, 0.1f, 1.6f});
    EXPECT_GT(r(left), b(left) + 80) << std::hex << left;
    EXPECT_GT(b(right), r(right) + 80) << std::hex << right;
}

TEST_F(Pictures, HiddenRenderersDrawNothing) {
    REQUIRE_GL();
    Camera* cam = add_camera({0, 0, -5}, {0, 0, 0});
    // An unlit black box gives exactly zero in all three colour channels, so it can't be mistaken
    // for the bright sky. The mask in the check drops alpha.
    MeshRenderer* box = add_mesh("Box", MeshShape::Box, {0, 0, 0}, Vec3{1}, material({0, 0, 0, 1}, "unlit"));
    frame();
    EXPECT_EQ(at(renderer->read_pixels(), cam, {0, 0, 0}) & 0xffffff00u, 0u) << "black box";
    box->set_enabled(false);
    frame();
    EXPECT_GT(luma(at(renderer->read_pixels(), cam, {0, 0, 0})), 300) << "the sky shows through";
    // The renderer is switched back on first, so that only the inactive game object can be what
    // hides the box in the last frame.
    box->set_enabled(true);
    box->game_object()->set_active(false);
    frame();
    EXPECT_GT(luma(at(renderer->read_pixels(), cam, {0, 0, 0})), 300);
}

TEST_F(Pictures, BlobShadowDarkensOnlyWhatLiesUnderIt) {
    REQUIRE_GL();
    Camera* cam = add_camera({0, 6, -4}, {55, 0, 0});
    add_light({90, 0, 0});
    add_mesh("Floor", MeshShape::Box, {0, -0.25f, 0}, {10, 0.5f, 10}, material({0.9f, 0.9f, 0.9f, 1}));
    GameObject* s = scene.create_object("Shadow");
    // The floor's top is at y 0 (centre -0.25 plus half of 0.5), one unit below the projector. A
    // far plane of 3 reaches it, while the 0.5 used later stops in mid-air.
    s->transform().set_position({0, 1, 0});
    s->transform().set_euler_angles({90, 0, 0});  // forward points down
    auto* sp = s->add_component<ShadowProjector>();
    sp->orthographic_size = 1;
    sp->far_clip_plane = 3;
    sp->strength = 0.8f;
    frame();
    Image img = renderer->read_pixels();
    EXPECT_EQ(renderer->last_frame().shadows, 1);
    // Both points are on the same evenly coloured floor under a light from straight above, so the
    // shadow is what sets them apart. The second lies 1.8 units to the side, outside the
    // projector's size of 1.
    int under = luma(at(img, cam, {0, 0, 0})), beside = luma(at(img, cam, {1.8f, 0, 0}));
    EXPECT_LT(under, beside * 0.5) << under << " vs " << beside;
    // Out of reach below the far plane: no shadow.
    sp->far_clip_plane = 0.5f;
    frame();
    // The point that was dark must return to the brightness of the lit floor, within 6 on the 765
    // scale.
    EXPECT_NEAR(luma(at(renderer->read_pixels(), cam, {0, 0, 0})), beside, 6);
}

// Each pixel tests only the shadows listed on its tile of the view: shadows spread over the
// view each darken what lies under them, wherever on screen, and nothing between them.
TEST_F(Pictures, ShadowsSpreadOverTheViewEachDarkenWhatLiesUnderThem) {
    REQUIRE_GL();
    Camera* cam = add_camera({0, 9, -7}, {50, 0, 0});
    add_light({90, 0, 0});
    add_mesh("Floor", MeshShape::Box, {0, -0.25f, 3}, {14, 0.5f, 16}, material({0.9f, 0.9f, 0.9f, 1}));
    std::vector<Vec3> spots;
    // Four columns at x -3.6, -1.2, 1.2 and 3.6, in three rows at z 0, 3 and 6.
    for (int i = 0; i < 12; ++i) spots.push_back({(i % 4) * 2.4f - 3.6f, 0, (i / 4) * 3.f});
    for (const Vec3& at_ : spots) {
        GameObject* s = scene.create_object("Shadow");
        s->transform().set_position(at_ + Vec3{0, 1, 0});
        s->transform().set_euler_angles({90, 0, 0});
        auto* sp = s->add_component<ShadowProjector>();
        sp->orthographic_size = 0.5f;
        sp->far_clip_plane = 3;
        sp->strength = 0.8f;
    }
    frame();
    Image img = renderer->read_pixels();
    EXPECT_EQ(renderer->last_frame().shadows, 12);
    // x -2.4 is halfway between the first two columns and z 1.5 is halfway between the first two
    // rows. This point serves as the lit reference for all twelve spots, so a shadow leaking onto
    // it would lower the limit and make the checks below harder to pass.
    const int lit = luma(at(img, cam, {-2.4f, 0, 1.5f}));  // between the rows and columns
    for (const Vec3& p : spots) EXPECT_LT(luma(at(img, cam, p)), lit * 0.5) << p.x << "," << p.z;
}

TEST_F(Pictures, TheViewIsLetterboxedInAWideWindow) {
    // This test needs a window of its own size, so it opens one itself and skips if that fails.
    if (!open_window(800, 800)) GTEST_SKIP() << skip_reason;
    add_camera({0, 0, -5}, {0, 0, 0}, {1, 1, 1, 1});
    // With the camera's colour and the fog both white, the view sums to nearly 765 and stands out
    // clearly from the black bars.
    render_settings().fog_color = {1, 1, 1, 1};
    frame();
    Image img = renderer->read_pixels();
    ASSERT_EQ(img.width, 800);
    EXPECT_EQ(img.pixel(10, 400) & 0xffffff00u, 0u) << "a black bar at the side";
    EXPECT_EQ(img.pixel(790, 400) & 0xffffff00u, 0u);
    EXPECT_GT(luma(img.pixel(400, 400)), 700) << "the white view in the middle";
    // At full height the view is 800 * 540 / 960 = 450 wide, which leaves (800 - 450) / 2 = 175
    // columns on each side. Column 180 is therefore just inside the left edge.
    EXPECT_GT(luma(img.pixel(180, 400)), 700) << "the view is 450 wide, from x = 175";
}

TEST_F(Pictures, TheScreenUiIsDrawnOverTheScene) {
    REQUIRE_GL();
    add_camera({0, 0, -5}, {0, 0, 0});
    add_mesh("Box", MeshShape::Box, {0, 0, 0}, Vec3{3}, material({0, 0, 1, 1}, "unlit"));
    // UI y runs up from the bottom, but this rect spans 400 to 560 and is symmetric about the
    // middle of 960, so it covers the same rows either way.
    renderer->set_ui_hook([](Canvas2D& c) { c.rect({200, 400}, {340, 560}, {1, 0, 0, 1}); });
    frame();
    Image img = renderer->read_pixels();
    EXPECT_EQ(img.pixel(270, 480), 0xff0000ffu);
    // Column 150 is left of the rect, which starts at 200, so the blue box must show there
    // untouched by the UI.
    EXPECT_EQ(img.pixel(150, 480), 0x0000ffffu);
    std::string path = (std::filesystem::temp_directory_path() / "chainroll_ui.png").string();
    // No frame is drawn between read_pixels and save_png, so the file must hold the same picture.
    // PNG is lossless, which is why every byte can be compared, alpha included.
    ASSERT_TRUE(renderer->save_png(path));
    Image back;
    ASSERT_TRUE(read_png(path, back));
    EXPECT_EQ(back.rgba, img.rgba);
    std::filesystem::remove(path);
}

// A loading screen (an opaque panel over the whole view) hides the 3D view: it is not drawn,
// only kept moving, and what the UI drew before the panel is not drawn either.
TEST_F(Pictures, AnOpaquePanelOverTheWholeViewHidesTheScene) {
    REQUIRE_GL();
    add_camera({0, 0, -5}, {0, 0, 0});
    add_mesh("Box", MeshShape::Box, {0, 0, 0}, Vec3{3}, material({0, 0, 1, 1}, "unlit"));
    GameObject* p = scene.create_object("Sparks");
    auto* ps = p->add_component<ParticleSystem>();
    ps->set_emission_rate_over_time(200);
    // In bytes this is 0x1a3366: 0.1 * 255 = 25.5 rounds to 26 (0x1a), 0.2 gives 51 (0x33) and 0.4
    // gives 102 (0x66).
    Color panel{0.1f, 0.2f, 0.4f, 1};
    bool covered = true;
    // The hook holds references to covered and panel, so both must outlive every frame drawn with
    // it. It reads covered anew each time, so changing the flag takes effect in the next frame.
    renderer->set_ui_hook([&](Canvas2D& c) {
        // The order of these calls matters: what comes before the panel is hidden, what comes
        // after stays. UI y counts up, so this bottom corner is read at pixel row 930 and the top
        // corner at row 20.
        c.rect({0, 0}, {60, 60}, {1, 0, 0, 1});  // under the panel
        if (covered) c.rect({0, 0}, {540, 960}, panel);
        c.rect({500, 900}, {540, 960}, {0, 1, 0, 1});  // over it
    });
    // Frame by frame: the panel is what shows, even in the frames where the view is drawn
    // behind it (the second of every four, never the first).
    std::string behind;
    Image img;
    for (int i = 0; i < 10; ++i) {
        frame();
        // One letter per frame, so the whole rhythm can be compared as a single string.
        behind += renderer->last_frame().view_behind_panel ? 'v' : '-';
        img = renderer->read_pixels();
        EXPECT_EQ(img.pixel(270, 480), 0x1a3366ffu) << "the panel, not the box, frame " << i;
        EXPECT_EQ(img.pixel(30, 930), 0x1a3366ffu) << "what the UI drew under it is hidden, frame " << i;
        EXPECT_EQ(img.pixel(520, 20), 0x00ff00ffu) << "what the UI drew over it shows, frame " << i;
        EXPECT_LE(renderer->last_frame().draw_calls, 2) << "no sky, meshes or present pass shown, frame " << i;
    }
    // The view is drawn in frames 1, 5 and 9, those where i % 4 is 1.
    EXPECT_EQ(behind, "-v---v---v");
    EXPECT_GT(ps->particle_count(), 10) << "particles go on under the panel";
    // The same hook now leaves the panel out, so both the scene and the first red rect must come
    // back in the very next frame.
    covered = false;
    frame();
    img = renderer->read_pixels();
    EXPECT_EQ(img.pixel(270, 480), 0x0000ffffu) << "the box shows again";
    EXPECT_EQ(img.pixel(30, 930), 0xff0000ffu);
}

TEST_F(Pictures, APanelOverTheWholeViewKeepsTheBarsOfAWideWindowBlack) {
    if (!open_window(800, 800)) GTEST_SKIP() << skip_reason;
    add_camera({0, 0, -5}, {0, 0, 0}, {1, 1, 1, 1});
    // The rect is in the UI's 540 x 960 units, which map to the view and not to the window. It
    // must fill the view without spilling into the bars.
    renderer->set_ui_hook([](Canvas2D& c) { c.rect({0, 0}, {540, 960}, {0.1f, 0.2f, 0.4f, 1}); });
    frame();
    Image img = renderer->read_pixels();
    EXPECT_EQ(img.pixel(10, 400) & 0xffffff00u, 0u) << "a black bar at the side";
    EXPECT_EQ(img.pixel(790, 400) & 0xffffff00u, 0u);
    EXPECT_EQ(img.pixel(400, 400), 0x1a3366ffu) << "the panel over the view";
    // The view spans columns 175 to 624, so this pixel and the next one checked are near its
    // opposite corners.
    EXPECT_EQ(img.pixel(176, 5), 0x1a3366ffu) << "to the view's corner";
    EXPECT_EQ(img.pixel(624, 795), 0x1a3366ffu);
}

TEST(CanvasCover, OnlyAnOpaqueSquareCorneredUnclippedRectOverTheViewCovers) {
    // The first two cases cover the view. Each of the others changes just one property of the
    // whole-view rect, so a failure points to the rule that broke.
    struct Case {
        const char* what;
        Vec2 min, max;
        float alpha, radius;
        bool clipped, covers;
    } cases[] = {
        {"the whole view", {0, 0}, {540, 960}, 1, 0, false, true},
        {"larger than the view", {-10, -10}, {600, 1000}, 1, 0, false, true},
        {"nearly opaque", {0, 0}, {540, 960}, 0.99f, 0, false, false},
        {"rounded corners", {0, 0}, {540, 960}, 1, 12, false, false},
        {"a pixel short", {0, 0}, {540, 959}, 1, 0, false, false},
        {"clipped", {0, 0}, {540, 960}, 1, 0, true, false},
    };
    for (const Case& k : cases) {
        Canvas2D c;
        // Something has to come before the large rect for hidden_before to count. This one rect
        // accounts for the 6 expected below, so the count is in units finer than rects.
        c.rect({10, 10}, {20, 20}, {1, 1, 1, 1});
        // The clip stops at x 300 of 540, so even a full-size opaque rect leaves part of the view
        // uncovered.
        if (k.clipped) c.push_clip({0, 0}, {300, 960});
        c.rect(k.min, k.max, {1, 1, 1, k.alpha}, k.radius);
        EXPECT_EQ(c.covers_view(), k.covers) << k.what;
        if (k.covers) {
            EXPECT_EQ(c.hidden_before(), 6u) << k.what;
        }
        c.clear();
        EXPECT_FALSE(c.covers_view());
        EXPECT_EQ(c.hidden_before(), 0u);
    }
}

TEST_F(Pictures, HigherQualitySmoothsEdges) {
    REQUIRE_GL();
    renderer->set_software_multisampling(true);  // the test's GL may be a software one
    add_camera({0, 0, -5}, {0, 0, 0}, {1, 1, 1, 1});
    render_settings().fog_color = {1, 1, 1, 1};
    // The 17 degree turn makes the edges cross the pixel grid at a slant. Black on white then
    // gives grey only where an edge pixel is partly covered.
    add_mesh("Box", MeshShape::Box, {0, 0, 0}, Vec3{2}, material({0, 0, 0, 1}, "unlit"), {0, 0, 17});
    auto mixed_pixels = [&](int level) {
        QualitySettings::set_quality_level(level, true);
        frame();
        Image img = renderer->read_pixels();
        int n = 0;
        // Steps of 4 visit only the red byte of each pixel, which is enough in a grey picture.
        // Values from 21 to 234 count as mixed.
        for (size_t i = 0; i < img.rgba.size(); i += 4)
            if (img.rgba[i] > 20 && img.rgba[i] < 235) ++n;
        return n;
    };
    // Level 0 is measured first, then level 2. Both pass true to set_quality_level, because
    // without it a change of multisampling would not take effect.
    int low = mixed_pixels(0), high = mixed_pixels(2);
    EXPECT_GT(high, low + 100) << low << " vs " << high;
}

// Multisampling on a software rasteriser costs several times the frame: none there, offscreen
// too, whatever the quality level.
TEST_F(Pictures, ASoftwareRasteriserDrawsWithoutMultisampling) {
    REQUIRE_GL();
    if (!renderer->software()) GTEST_SKIP() << "the GL here is not a software rasteriser";
    QualitySettings::set_quality_level(2, true);
    // Level 2 asks for multisampling, so the zero comes from the software check. The explicit
    // switch below then lifts it.
    EXPECT_EQ(renderer->msaa_samples(), 0);
    renderer->set_software_multisampling(true);
    EXPECT_GT(renderer->msaa_samples(), 0);
}

TEST_F(Pictures, TextParticlesAndTrailsShow) {
    REQUIRE_GL();
    Camera* cam = add_camera({0, 0, -5}, {0, 0, 0}, {0, 0, 0, 1});
    // No fog and a black background leave the text, the particles and the trail as the only bright
    // things to count.
    render_settings().fog = false;
    GameObject* t = scene.create_object("Score");
    auto* text = t->add_component<TextMesh>();
    text->set_text("+1");
    text->character_size = 1.5f;
    GameObject* p = scene.create_object("Sparks");
    p->transform().set_position({-1.5f, -1.5f, 0});
    auto* ps = p->add_component<ParticleSystem>();
    ps->set_emission_rate_over_time(200);
    ps->start_speed = 0.5f;
    GameObject* b = scene.create_object("Runner");
    auto* tr = b->add_component<TrailRenderer>();
    tr->width = 0.3f;
    tr->time = 2;
    for (int i = 0; i < 30; ++i) {
        // A trail needs movement over several frames, so the runner climbs 0.1 per frame from y
        // -1.5 to 1.4. The same 30 frames give the particle system time to emit.
        b->transform().set_position({1.5f, -1.5f + i * 0.1f, 0});
        frame();
    }
    Image img = renderer->read_pixels();
    EXPECT_GT(renderer->last_frame().particles, 20);
    // Counts the bright pixels in a square of side 2 * radius + 1 around a world point; a radius
    // of 10 looks at 441 pixels. There is no clipping here, so the point must be at least radius
    // pixels from the picture's edges.
    auto bright_near = [&](Vec3 w, int radius) {
        Vec3 s = cam->world_to_screen_point(w);
        int n = 0;
        for (int y = -radius; y <= radius; ++y)
            for (int x = -radius; x <= radius; ++x)
                n += luma(img.pixel(static_cast<int>(s.x) + x, static_cast<int>(960 - s.y) + y)) > 300;
        return n;
    };
    EXPECT_GT(bright_near({0, 0, 0}, 40), 200) << "the text";
    EXPECT_GT(bright_near({-1.5f, -1.5f, 0}, 30), 50) << "the particles";
    EXPECT_GT(bright_near({1.5f, -0.5f, 0}, 10), 50) << "the trail";
    text->material()->set_color({1, 1, 1, 0});
    frame();
    img = renderer->read_pixels();
    // The square is centred above the text's middle, away from the particles and the trail, which
    // are still bright.
    EXPECT_EQ(bright_near({0, 0.3f, 0}, 20), 0) << "a faded material hides the text";
}

// 3D text is laid out as the screen UI's text is: an emoji in it is drawn as its picture.
TEST_F(Pictures, AnEmojiIn3DTextShowsItsPicture) {
    REQUIRE_GL();
    if (!EmojiAtlas::shared().ok()) GTEST_SKIP() << "no emoji font here";
    Camera* cam = add_camera({0, 0, -5}, {0, 0, 0}, {0, 0, 0, 1});
    render_settings().fog = false;
    GameObject* t = scene.create_object("Badge");
    auto* text = t->add_component<TextMesh>();
    text->set_text("\xF0\x9F\x94\xB4");  // a red circle
    text->character_size = 2;
    frame();
    Image img = renderer->read_pixels();
    EXPECT_GE(renderer->last_frame().draw_calls, 3);
    Vec3 s = cam->world_to_screen_point({0, 0, 0});
    int red = 0;
    for (int y = -40; y <= 40; ++y)
        for (int x = -40; x <= 40; ++x) {
            uint32_t p = img.pixel(static_cast<int>(s.x) + x, static_cast<int>(960 - s.y) + y);
            // Adds 1 for each strongly red pixel. White has high green and blue as well, so an
            // ordinary white glyph would add nothing.
            red += r(p) > 150 && g(p) < 90 && b(p) < 90;
        }
    EXPECT_GT(red, 500) << "the red picture, not a blank or a white glyph box";
}

}  // namespace

namespace {

using namespace eng;

class PhoneApi : public test::RenderScene {};

// The same shaders run under OpenGL ES 3.0 (only their version line differs) and draw the
// same picture, multisampled into a letterboxed window.
TEST_F(PhoneApi, GlesDrawsWhatDesktopGlDraws) {
    add_camera({0, 5, -8}, {25, 0, 0});
    add_light({50, -30, 0});
    add_mesh("Path", MeshShape::BoxWithRamp, {0, 0, 10}, {4, 0.5f, 20}, material({0.95f, 0.3f, 0.35f, 1}));
    add_mesh("Ball", MeshShape::Sphere, {0, 0.6f, 0}, Vec3{0.6f}, material({1, 0.8f, 0.1f, 1}));
    GameObject* s = scene.create_object("Shadow");
    s->transform().set_position({0, 1, 3});
    s->transform().set_euler_angles({90, 0, 0});
    s->add_component<ShadowProjector>()->far_clip_plane = 2;
    // Set before either window opens, so both pictures are drawn at the same level.
    QualitySettings::set_quality_level(2, true);
    // The scene stays the same between calls and only the window changes, so the hook is set again
    // after each open. An empty image means that no window could be opened, which the callers turn
    // into a skip.
    auto draw = [&](bool gles) {
        if (!open_window(640, 960, gles)) return Image{};
        renderer->set_ui_hook([](Canvas2D& c) { c.text({270, 900}, "Level 3", 40, Color::white(), {0.5f, 0.5f}); });
        frame();
        return renderer->read_pixels();
    };
    Image desktop = draw(false);
    if (desktop.empty()) GTEST_SKIP() << skip_reason;
    Image es = draw(true);
    if (es.empty()) GTEST_SKIP() << "no GLES 3 context: " << skip_reason;
    EXPECT_TRUE(window->is_gles());
    // The loop below indexes both pictures by the size of one, so differing sizes must stop the
    // test here.
    ASSERT_EQ(es.rgba.size(), desktop.rgba.size());
    double diff = 0;
    for (size_t i = 0; i < es.rgba.size(); ++i) diff += std::abs(int(es.rgba[i]) - int(desktop.rgba[i]));
    // The mean difference per byte must be under 1 of 255, which allows small rounding differences
    // between the two APIs.
    EXPECT_LT(diff / static_cast<double>(es.rgba.size()), 1.0);
    // Two wholly black pictures would also match, so this makes sure that something was drawn.
    EXPECT_NE(es.pixel(320, 700), 0x000000ffu) << "the view was resolved into the window";
}

}  // namespace
