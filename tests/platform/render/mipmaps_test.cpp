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

// A texture changed in part (an atlas gaining a glyph) is sent for that part only: the picture
// drawn after is the one a texture sent whole gives, with mipmaps made on the CPU or by the GL.
TEST_F(Mipmaps, APartChangedLaterDrawsAsIfSentWhole) {
    for (bool cpu : {true, false}) {
        eng::Texture picture(64, 48);
        picture.mark_blank();
        std::mt19937 rng(11);
        auto paint = [&](eng::TextureRect r) {
            uint8_t* p = picture.mutable_pixels();
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) {
                    const int a = static_cast<int>(rng() % 256);
                    for (int c = 0; c < 3; ++c) p[(y * 64 + x) * 4 + c] = static_cast<uint8_t>(rng() % (a + 1));
                    p[(y * 64 + x) * 4 + 3] = static_cast<uint8_t>(a);
                }
            picture.touch(r);
        };
        paint({3, 5, 20, 17});
        if (!open_window()) GTEST_SKIP() << skip_reason;
        renderer->set_cpu_mipmaps(cpu);
        add_camera({0, 0, -5}, {0, 0, 0});
        renderer->set_ui_hook([&](eng::Canvas2D& c) {
            float x = 20;
            for (float scale : {1.f, 1 / 3.f, 1 / 5.f}) {
                const eng::Vec2 size{64 * scale, 48 * scale};
                c.image({x, 400}, eng::Vec2{x, 400} + size, {0, 0}, {1, 1}, &picture, {1, 1, 1, 1});
                x += size.x + 20;
            }
        });
        frame();
        paint({30, 21, 25, 19});  // sent as a part
        frame();
        const eng::Image in_parts = renderer->read_pixels();
        auto hook = [&](eng::Canvas2D& c) {
            float x = 20;
            for (float scale : {1.f, 1 / 3.f, 1 / 5.f}) {
                const eng::Vec2 size{64 * scale, 48 * scale};
                c.image({x, 400}, eng::Vec2{x, 400} + size, {0, 0}, {1, 1}, &picture, {1, 1, 1, 1});
                x += size.x + 20;
            }
        };
        scene.clear();
        ASSERT_TRUE(open_window());  // a new renderer: the texture is sent whole
        renderer->set_cpu_mipmaps(cpu);
        add_camera({0, 0, -5}, {0, 0, 0});
        renderer->set_ui_hook(hook);
        frame();
        const eng::Image whole = renderer->read_pixels();
        scene.clear();
        ASSERT_EQ(whole.rgba.size(), in_parts.rgba.size());
        int worst = 0;
        for (size_t i = 0; i < whole.rgba.size(); ++i)
            worst = std::max(worst, std::abs(whole.rgba[i] - in_parts.rgba[i]));
        EXPECT_EQ(worst, 0) << (cpu ? "mipmaps made on the CPU" : "mipmaps made by the GL");
    }
}

TEST(TextureChanges, WhatChangedSinceAVersionIsKnownForTheLastFewChanges) {
    eng::Texture t(100, 50);
    EXPECT_EQ(t.written().w, 100) << "a new texture counts as written whole";
    t.mark_blank();
    EXPECT_TRUE(t.written().empty());
    const uint64_t v0 = t.version();
    t.touch({10, 10, 5, 5});
    t.touch({-5, 40, 20, 30});  // clipped to the picture
    eng::TextureRect r;
    ASSERT_TRUE(t.changed_since(v0, r));
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 10);
    EXPECT_EQ(r.w, 15);
    EXPECT_EQ(r.h, 40);
    EXPECT_TRUE(t.changed_since(t.version(), r));
    EXPECT_TRUE(r.empty()) << "nothing since the newest";
    for (int i = 0; i < 40; ++i) t.touch({i, 0, 1, 1});
    EXPECT_FALSE(t.changed_since(v0, r)) << "too long ago: send it all";
}

}  // namespace test
