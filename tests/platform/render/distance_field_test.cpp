// Text distance fields come from the anti-aliased bitmap; they must read like FreeType's
// outline-exact fields, which the text shader was tuned on.
#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <cstdlib>
#include <vector>

#include "platform/render/distance_field.h"
#include "platform/render/font_atlas.h"

namespace {

using namespace eng;

// The field stores 128 on the edge, more inside and less outside, and is larger than its input by
// the spread on each side. With a spread of 4, the 4 x 3 block gives 12 x 11 values.
TEST(DistanceField, MeasuresFromTheEdgeInBothDirectionsWithSubPixelEdges) {
    // A 4 x 3 block, its right column half covered: the edge lies 3.5 pixels from the left.
    const int w = 4, h = 3, spread = 4;
    std::vector<uint8_t> cov(w * h, 255);
    for (int y = 0; y < h; ++y) cov[y * w + 3] = 128;
    std::vector<uint8_t> f = distance_field_from_coverage(cov.data(), w, w, h, spread);
    const int W = w + 2 * spread;
    ASSERT_EQ(f.size(), size_t(W * (h + 2 * spread)));
    // Takes coordinates of the block itself; adding the spread makes negative ones reach into the
    // padding.
    auto at = [&](int x, int y) { return int(f[(y + spread) * W + x + spread]); };
    // 128 levels over 4 pixels make 32 per pixel. Pixel 3 has its centre at 3.5, right on the
    // edge, so it reads 128; pixel 4 reads 96, pixel 6 reads 32 and pixel 2 reads 160.
    const int per_px = 128 / spread;
    EXPECT_NEAR(at(3, 1), 128, 2) << "a half-covered pixel is on the edge";
    EXPECT_NEAR(at(4, 1), 128 - per_px, 2) << "one pixel outside";
    EXPECT_NEAR(at(6, 1), 128 - 3 * per_px, 2);
    EXPECT_NEAR(at(2, 1), 128 + per_px, 2) << "one pixel inside";
    EXPECT_EQ(at(-spread, -spread) < 40, true) << "the padding is outside";
    // Nothing covered: everything outside, nothing out of range.
    std::vector<uint8_t> none(w * h, 0);
    for (uint8_t v : distance_field_from_coverage(none.data(), w, w, h, spread)) EXPECT_EQ(v, 0);
    // An empty glyph still gets its padding, 8 x 8 = 64 values here, and the null pointer is not
    // read because there are no pixels.
    EXPECT_EQ(distance_field_from_coverage(nullptr, 0, 0, 0, spread).size(), size_t(4 * spread * spread));
}

TEST(DistanceField, GlyphsAgreeWithFreeTypesOutlineField) {
    if (!FontAtlas::shared().ok()) GTEST_SKIP() << "DejaVu Sans Bold is not installed";
    FT_Library lib = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&lib), 0);
    FT_UInt spread = FontAtlas::k_spread;
    // Must be the atlas's own spread, and set before rendering: it decides both the padding and
    // the levels per pixel, so the two fields could not be compared otherwise.
    FT_Property_Set(lib, "sdf", "spread", &spread);
    FT_Face face = nullptr;
    if (FT_New_Face(lib, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 0, &face) != 0) {
        FT_Done_FreeType(lib);
        GTEST_SKIP() << "DejaVu Sans Bold is not at the Debian path";
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(FontAtlas::k_base_size));
    for (char c : std::string("Ag7%")) {
        SCOPED_TRACE(std::string(1, c));
        FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(c));
        // Hinting would shift the outline to fit the pixel grid. Both loads leave it off so that
        // both fields describe the same shape.
        FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING);
        ASSERT_EQ(FT_Render_Glyph(face->glyph, FT_RENDER_MODE_SDF), 0);
        const FT_Bitmap ref = face->glyph->bitmap;
        // ref copies only the bitmap's description, not its pixels. Those belong to the face's
        // glyph slot, which the next load reuses, so they are saved here first.
        std::vector<uint8_t> exact(ref.width * ref.rows);
        for (unsigned y = 0; y < ref.rows; ++y)
            for (unsigned x = 0; x < ref.width; ++x) exact[y * ref.width + x] = ref.buffer[y * ref.pitch + x];

        // Rendering has turned the slot's outline into a bitmap, so the glyph is loaded again
        // before it is rendered the other way.
        FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING);
        ASSERT_EQ(FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL), 0);
        const FT_Bitmap& bm = face->glyph->bitmap;
        std::vector<uint8_t> ours =
            distance_field_from_coverage(bm.buffer, bm.pitch, int(bm.width), int(bm.rows), FontAtlas::k_spread);
        // Equal sizes make index i mean the same point in both fields, which the loop below relies
        // on.
        ASSERT_EQ(bm.width + 2 * spread, ref.width);
        ASSERT_EQ(bm.rows + 2 * spread, ref.rows);
        // Near the edge (within 1.5 px), where the shader's threshold and outline read it.
        double sum = 0;
        int n = 0, worst = 0;
        for (size_t i = 0; i < exact.size(); ++i) {
            // Keeps exact values from 96 to 160: at about 21 levels per pixel, 32 levels are
            // roughly 1.5 pixels.
            if (std::abs(int(exact[i]) - 128) > 32) continue;
            int e = std::abs(int(exact[i]) - int(ours[i]));
            sum += e, ++n, worst = std::max(worst, e);
        }
        // Makes sure that enough points were compared for the mean to say something, and that n is
        // not zero in the division.
        ASSERT_GT(n, 50);
        EXPECT_LT(sum / n, 6.0) << "mean error in 1/255 (21 is a pixel)";
        EXPECT_LT(worst, 24) << "no point more than about a pixel off";
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
}

}  // namespace
