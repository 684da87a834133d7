// The emoji atlas keeps each picture at the size it is drawn at, and grows or packs anew when
// it fills, with no GL context.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/render/canvas_2d.h"
#include "platform/render/emoji_atlas.h"

namespace {

using namespace eng;

std::string emoji_font() {
    return find_font_file("Noto Color Emoji", "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", /*colour=*/true);
}

// Pictographs the game shows (faces, sports balls, the gift, the trophy, arrows, a check mark).
const std::vector<uint32_t> k_pictures = {0x1F60A, 0x1F929, 0x1F60E, 0x1F631, 0x1F973, 0x1F62C, 0x1F3C6,
                                          0x1F381, 0x26BD,  0x1F3C0, 0x1F3C9, 0x1F3B1, 0x1F4AB, 0x1F534,
                                          0x1F41D, 0x1F48E, 0x1F537, 0x2764,  0x1F6A7, 0x1F6F8, 0x2708,
                                          0x2705,  0x1F446, 0x2B05,  0x27A1,  0x1F635, 0x1F916, 0x2699};

struct Copy {
    EmojiGlyph g;
    std::vector<uint8_t> pixels;
};

Copy copy_of(const EmojiAtlas& a, const EmojiGlyph& g) {
    Copy c{g, {}};
    const Texture& t = a.texture();
    for (int y = g.y; y < g.y + g.h; ++y) {
        const uint8_t* row = t.pixels() + (static_cast<size_t>(y) * t.width() + g.x) * 4;
        c.pixels.insert(c.pixels.end(), row, row + g.w * 4);
    }
    return c;
}

// Every kept picture lies inside the texture, apart from the others with its clear border,
// its texture coordinates naming its rectangle.
void expect_packed(EmojiAtlas& a, const std::vector<uint32_t>& cps) {
    const Texture& t = a.texture();
    std::vector<EmojiGlyph> all;
    for (uint32_t cp : cps) {
        const EmojiGlyph* g = a.glyph(cp, 1);  // a kept one at any size: no new copy
        ASSERT_NE(g, nullptr) << std::hex << cp;
        EXPECT_TRUE(g->x >= 1 && g->y >= 1 && g->x + g->w + 1 <= t.width() && g->y + g->h + 1 <= t.height())
            << std::hex << cp;
        EXPECT_FLOAT_EQ(g->uv_min.x * t.width(), g->x);
        EXPECT_FLOAT_EQ((1 - g->uv_max.y) * t.height(), g->y);
        EXPECT_FLOAT_EQ((1 - g->uv_min.y) * t.height(), g->y + g->h);
        for (const EmojiGlyph& o : all)
            EXPECT_TRUE(g->x + g->w + 1 < o.x || o.x + o.w + 1 < g->x || g->y + g->h + 1 < o.y || o.y + o.h + 1 < g->y)
                << std::hex << cp << " overlaps another picture";
        all.push_back(*g);
    }
}

// A 540x960 view (one pixel per view pixel) keeps the pictures small; a 1080x1920 one asks
// twice the size and gets the strike itself. Either way the pictures stay in the texture.
TEST(EmojiAtlas, KeepsEachPictureAtTheSizeItIsDrawnAt) {
    const std::string font = emoji_font();
    if (font.empty()) GTEST_SKIP() << "Noto Color Emoji is not installed";
    struct Case {
        float view_px;  // the picture's size in view pixels
        float scale;    // drawable pixels per view pixel
        int min_h, max_h;
    };
    for (const Case c : {Case{38, 1, 38, 64}, Case{76, 1, 76, 91}, Case{110, 1, 110, 128}, Case{38, 2, 76, 91},
                         Case{76, 2, 128, 128}, Case{110, 2, 128, 128}}) {
        EmojiAtlas a(font, 64, 64);
        for (uint32_t cp : k_pictures) {
            const EmojiGlyph* g = a.glyph(cp, c.view_px * c.scale);
            ASSERT_NE(g, nullptr) << std::hex << cp;
            EXPECT_GE(g->h, std::min(c.min_h, 128)) << c.view_px << " at " << c.scale;
            EXPECT_LE(g->h, c.max_h) << c.view_px << " at " << c.scale;
            EXPECT_NEAR(g->aspect(), 136.f / 128.f, 1e-3f) << "the font's shape, not the rounded rectangle's";
        }
        expect_packed(a, k_pictures);
    }
}

// A picture asked for larger than it is kept is copied again larger; the texture it fills
// grows (or is packed anew without the outgrown copies) and every picture moves with its
// pixels intact. The outgrown texture is kept until the renderer lets it go.
TEST(EmojiAtlas, GrowsWithoutLosingOrChangingPictures) {
    const std::string font = emoji_font();
    if (font.empty()) GTEST_SKIP() << "Noto Color Emoji is not installed";
    EmojiAtlas a(font, 128, 128);
    std::vector<Copy> before;
    for (uint32_t cp : k_pictures) before.push_back(copy_of(a, *a.glyph(cp, 30)));
    EXPECT_GT(a.texture().width() * a.texture().height(), 128 * 128) << "it grew";
    for (size_t i = 0; i < k_pictures.size(); ++i) {
        const Copy now = copy_of(a, *a.glyph(k_pictures[i], 30));
        EXPECT_EQ(now.g.h, before[i].g.h);
        EXPECT_EQ(now.pixels, before[i].pixels) << std::hex << k_pictures[i] << " moved without its pixels";
    }
    // A praise face popping up: asked larger frame by frame.
    int h = 0;
    for (float px : {33.f, 50.f, 62.f, 88.f, 126.f}) {
        const EmojiGlyph* g = a.glyph(0x1F60A, px);
        ASSERT_NE(g, nullptr);
        EXPECT_GE(static_cast<float>(g->h), std::min(px, 128.f));
        EXPECT_GE(g->h, h) << "never smaller again";
        h = g->h;
    }
    EXPECT_EQ(a.glyph(0x1F60A, 20)->h, 128) << "a smaller draw reuses the larger copy";
    expect_packed(a, k_pictures);
    const uint64_t current = a.texture().id();
    const std::vector<uint64_t> retired = a.release_retired();
    EXPECT_FALSE(retired.empty());
    EXPECT_EQ(std::count(retired.begin(), retired.end(), current), 0);
    EXPECT_TRUE(a.release_retired().empty());
}

// At its largest size a full atlas still gives every picture asked for, smaller, and keeps
// the ones it holds.
TEST(EmojiAtlas, AFullAtlasKeepsEveryPictureItCan) {
    const std::string font = emoji_font();
    if (font.empty()) GTEST_SKIP() << "Noto Color Emoji is not installed";
    EmojiAtlas a(font, 128, 128, /*max_size=*/512);
    std::vector<uint32_t> asked;
    for (uint32_t cp : k_pictures) {
        const EmojiGlyph* g = a.glyph(cp, 128);
        ASSERT_NE(g, nullptr) << std::hex << cp << " lost with " << asked.size() << " held";
        asked.push_back(cp);
    }
    EXPECT_EQ(a.texture().width(), 512);
    EXPECT_EQ(a.texture().height(), 512);
    EXPECT_LT(a.glyph(k_pictures.back(), 128)->h, 128) << "the last ones came smaller";
    expect_packed(a, asked);
}

// Area averaging in premultiplied alpha: flat colour stays exact, a fine pattern becomes its
// mean, BGRA comes out RGBA, and no channel ends above alpha.
TEST(EmojiAtlas, DownscalesByAreaInPremultipliedAlpha) {
    struct Case {
        int sw, sh, dw, dh;
    };
    for (const Case c : {Case{136, 128, 97, 91}, Case{136, 128, 68, 64}, Case{7, 5, 3, 2}}) {
        std::vector<uint8_t> flat(static_cast<size_t>(c.sw * c.sh) * 4), checker(flat.size());
        for (int i = 0; i < c.sw * c.sh; ++i) {
            const uint8_t bgra[4] = {30, 60, 90, 120};  // premultiplied
            std::copy(bgra, bgra + 4, flat.begin() + i * 4);
            const bool on = ((i % c.sw) + (i / c.sw)) % 2;
            const uint8_t px[4] = {0, 0, static_cast<uint8_t>(on ? 200 : 0), static_cast<uint8_t>(on ? 200 : 0)};
            std::copy(px, px + 4, checker.begin() + i * 4);
        }
        std::vector<uint8_t> out(static_cast<size_t>(c.dw * c.dh) * 4);
        detail::box_downscale_bgra(flat.data(), c.sw, c.sh, c.sw * 4, out.data(), c.dw, c.dh, c.dw);
        for (int i = 0; i < c.dw * c.dh; ++i) {
            EXPECT_EQ(out[i * 4 + 0], 90);
            EXPECT_EQ(out[i * 4 + 1], 60);
            EXPECT_EQ(out[i * 4 + 2], 30);
            EXPECT_EQ(out[i * 4 + 3], 120);
        }
        detail::box_downscale_bgra(checker.data(), c.sw, c.sh, c.sw * 4, out.data(), c.dw, c.dh, c.dw);
        for (int i = 0; i < c.dw * c.dh; ++i) {
            EXPECT_NEAR(out[i * 4 + 3], 100, 25) << "the mean of the pattern";
            EXPECT_LE(out[i * 4 + 0], out[i * 4 + 3]);
            EXPECT_EQ(out[i * 4 + 2], 0);
        }
    }
}

// The canvas asks for pictures at their size in drawable pixels: the renderer's scale counts.
TEST(EmojiAtlas, TheCanvasAsksAtTheDrawnSize) {
    const std::string font = emoji_font();
    if (font.empty()) GTEST_SKIP() << "Noto Color Emoji is not installed";
    EmojiAtlas a(font, 64, 64);
    Canvas2D c;
    c.emoji_atlas = &a;
    c.pixels_per_unit = 1;
    ASSERT_TRUE(c.emoji({0, 0}, {40, 40}, 0x1F3C6, Color::white()));
    EXPECT_LE(a.glyph(0x1F3C6, 1)->h, 64);
    c.pixels_per_unit = 2;
    ASSERT_TRUE(c.emoji({0, 0}, {40, 40}, 0x1F3C6, Color::white()));
    EXPECT_GE(a.glyph(0x1F3C6, 1)->h, 80);
    // Half the picture over 40 px: the whole one is 80 px there.
    ASSERT_TRUE(c.emoji({0, 0}, {40, 40}, 0x1F381, Color::white(), {0, 0}, {1, 0.5f}));
    EXPECT_GE(a.glyph(0x1F381, 1)->h, 128);
    EXPECT_EQ(c.draws().back().texture, &a.texture());
}

}  // namespace
