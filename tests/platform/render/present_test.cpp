// Presenting the 3D view by drawing it gives the picture the blits give, at every smoothing
// level (the multisampled view averaged the way a resolving blit averages it) and in a
// letterboxed window.
#include <algorithm>
#include <cstdlib>

#include "platform/render/image.h"
#include "render_fixture.h"

namespace test {

namespace {

struct Present : RenderScene, ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(Present, DrawingTheViewGivesTheBlitsPicture) {
    const int quality = GetParam();
    eng::Image pictures[2];
    for (int by_drawing = 0; by_drawing < 2; ++by_drawing) {
        if (!open_window(800, 700)) GTEST_SKIP() << skip_reason;  // wide: bars at the sides
        renderer->set_present_by_drawing(by_drawing == 1);
        renderer->set_software_multisampling(true);  // the multisampled view on any GL
        eng::QualitySettings::set_quality_level(quality, true);
        add_camera({0, 0, -5}, {0, 0, 0}, {1, 1, 1, 1});
        eng::render_settings().fog_color = {1, 1, 1, 1};
        // Slanted edges, so that smoothing has something to average.
        add_mesh("Box", eng::MeshShape::Box, {0, 0, 0}, eng::Vec3{2}, material({0.1f, 0.3f, 0.8f, 1}, "unlit"),
                 {0, 0, 17});
        add_mesh("Ball", eng::MeshShape::Sphere, {1.2f, 1.5f, -0.5f}, eng::Vec3{1}, material({0.9f, 0.2f, 0.1f, 1}));
        frame();
        pictures[by_drawing] = renderer->read_pixels();
        scene.clear();
    }
    const eng::Image &blit = pictures[0], &drawn = pictures[1];
    ASSERT_EQ(blit.rgba.size(), drawn.rgba.size());
    int worst = 0;
    for (size_t i = 0; i < blit.rgba.size(); ++i) worst = std::max(worst, std::abs(blit.rgba[i] - drawn.rgba[i]));
    EXPECT_LE(worst, 1);
    // The view sits between black bars in both.
    EXPECT_EQ(drawn.pixel(2, 350), 0x000000ffu);
    EXPECT_NE(drawn.pixel(400, 350), 0x000000ffu);
}

INSTANTIATE_TEST_SUITE_P(Quality, Present, ::testing::Values(0, 1, 2));

}  // namespace test
