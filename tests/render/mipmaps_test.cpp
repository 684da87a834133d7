// Mipmaps made on the CPU (as on a software rasteriser) look like the GL's own: a picture
// drawn at several sizes well below its own comes out the same either way, to rounding.
#include <algorithm>
#include <cstdlib>
#include <random>

#include "platform/render/canvas_2d.h"
#include "platform/render/image.h"
#include "platform/render/texture.h"
#include "render_fixture.h"

namespace test {

namespace {

struct Mipmaps : RenderScene {
    // A 64 x 48 picture of random premultiplied colours, drawn at 1/3, 1/5 and 1/9 of its size
    // (odd sizes, so the levels below have odd sides too).
    eng::Image draw_with(bool cpu, eng::Texture& picture) {
        if (!open_window()) return {};
        renderer->set_cpu_mipmaps(cpu);
        add_camera({0, 0, -5}, {0, 0, 0});
        renderer->set_ui_hook([&](eng::Canvas2D& c) {
            float x = 20;
            for (float scale : {1 / 3.f, 1 / 5.f, 1 / 9.f}) {
                const eng::Vec2 size{64 * scale, 48 * scale};
                c.image({x, 400}, eng::Vec2{x, 400} + size, {0, 0}, {1, 1}, &picture, {1, 1, 1, 1});
                x += size.x + 20;
            }
        });
        frame();
        eng::Image img = renderer->read_pixels();
        scene.clear();
        return img;
    }
};

}  // namespace

TEST_F(Mipmaps, LevelsMadeOnTheCpuMatchTheGlsOwn) {
    eng::Texture picture(64, 48);
    std::mt19937 rng(7);
    uint8_t* p = picture.mutable_pixels();
    for (int i = 0; i < 64 * 48; ++i) {
        const int a = static_cast<int>(rng() % 256);
        for (int c = 0; c < 3; ++c) p[i * 4 + c] = static_cast<uint8_t>(rng() % (a + 1));
        p[i * 4 + 3] = static_cast<uint8_t>(a);
    }
    picture.touch();
    const eng::Image gl = draw_with(false, picture);
    if (gl.empty()) GTEST_SKIP() << skip_reason;
    const eng::Image cpu = draw_with(true, picture);
    ASSERT_EQ(gl.rgba.size(), cpu.rgba.size());
    int worst = 0;
    for (size_t i = 0; i < gl.rgba.size(); ++i) worst = std::max(worst, std::abs(gl.rgba[i] - cpu.rgba[i]));
    EXPECT_LE(worst, 3);
    // The pictures were drawn at all (a blank screen matches itself).
    EXPECT_NE(gl.pixel(22, 960 - 402), gl.pixel(5, 5));
}

}  // namespace test
