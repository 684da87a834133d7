// The 2D batcher records what the screen UI draws, with no GL context.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/render/canvas_2d.h"
#include "platform/render/emoji_atlas.h"
#include "platform/render/font_atlas.h"

namespace {

using namespace eng;

// Smallest x and smallest y over the recorded vertices, taken separately, so together with
// text_max it gives the bounding box of what was drawn. A canvas with no vertices gives back the
// 1e9 start value.
Vec2 text_min(const Canvas2D& c) {
    Vec2 m{1e9f};
    for (auto& v : c.vertices()) m = glm::min(m, v.pos);
    return m;
}
Vec2 text_max(const Canvas2D& c) {
    Vec2 m{-1e9f};
    for (auto& v : c.vertices()) m = glm::max(m, v.pos);
    return m;
}

TEST(Canvas2D, ShapesAndTextShareOneDrawUntilTheClipChanges) {
    if (!FontAtlas::shared().ok()) GTEST_SKIP() << "DejaVu Sans Bold is not installed";
    Canvas2D c;
    c.rect({0, 0}, {100, 50}, {1, 0, 0, 1}, 8);
    c.text({50, 25}, "Retry", 30, Color::white(), {0.5f, 0.5f});
    c.rect({0, 60}, {100, 80}, {0, 1, 0, 1});
    ASSERT_EQ(c.draws().size(), 1u);
    // Plain rectangles are drawn with the font atlas's texture too, which is what lets them share
    // a draw with text.
    EXPECT_EQ(c.draws()[0].texture, &FontAtlas::shared().texture());
    c.push_clip({0, 0}, {50, 50});
    c.rect({0, 0}, {100, 100}, Color::white());
    c.pop_clip();
    c.rect({0, 0}, {10, 10}, Color::white());
    ASSERT_EQ(c.draws().size(), 3u);
    EXPECT_EQ(c.draws()[1].clip, Vec4(0, 0, 50, 50));
    // A clip of all zeros stands for no clip. The last rectangle has the same state as the first
    // draw but still opens a third, since draws must keep the order in which they were recorded.
    EXPECT_EQ(c.draws()[2].clip, Vec4(0));
    // Fully transparent or empty shapes record nothing.
    size_t n = c.indices().size();
    c.rect({0, 0}, {10, 10}, Color::clear());
    // Both corners have x = 5, so the shape has no width.
    c.rect({5, 5}, {5, 50}, Color::white());
    EXPECT_EQ(c.indices().size(), n);
}

TEST(Canvas2D, TextIsPlacedByItsAlignment) {
    if (!FontAtlas::shared().ok()) GTEST_SKIP() << "DejaVu Sans Bold is not installed";
    Vec2 size = Canvas2D::measure_text("Level 7", 40);
    EXPECT_GT(size.x, 100);
    EXPECT_GT(Canvas2D::measure_text("Level 77", 40).x, size.x);
    EXPECT_NEAR(Canvas2D::measure_text("Level 7", 80).x, size.x * 2, 1.f);
    Vec2 two = Canvas2D::measure_text("a\nb", 40);
    // A line break adds exactly one line height, whatever stands on the second line.
    EXPECT_NEAR(two.y - Canvas2D::measure_text("a", 40).y, FontAtlas::shared().line_height(40), 1e-3f);

    Canvas2D centred;
    // The alignment is the fraction of the text's size that lies before the given point: 0.5
    // centres it, and 1 in x makes it end there.
    centred.text({270, 480}, "Level 7", 40, Color::white(), {0.5f, 0.5f});
    Vec2 mid = (text_min(centred) + text_max(centred)) * 0.5f;
    EXPECT_NEAR(mid.x, 270, 4);
    EXPECT_NEAR(mid.y, 480, 8);
    Canvas2D right;
    right.text({500, 100}, "Level 7", 40, Color::white(), {1, 0});
    EXPECT_NEAR(text_max(right).x, 500, 4);
    // With 0 in y the text hangs down from y = 100; the check leaves room for vertices up to one
    // ascender above that.
    EXPECT_GE(text_min(right).y, 100 - FontAtlas::shared().ascender(40));
}

TEST(Canvas2D, OutlinesDrawBehindTheFill) {
    if (!FontAtlas::shared().ok()) GTEST_SKIP() << "DejaVu Sans Bold is not installed";
    Canvas2D plain, outlined;
    plain.text({0, 0}, "Hi", 30, Color::white());
    outlined.text({0, 0}, "Hi", 30, Color::white(), {0, 0}, 2, Color::black());
    // The outline is a complete extra pass over the same glyphs, hence twice the vertices. Its
    // black ones come first, so the white fill is painted over them.
    ASSERT_EQ(outlined.vertices().size(), plain.vertices().size() * 2);
    EXPECT_EQ(outlined.vertices().front().color, Color::black());
    EXPECT_EQ(outlined.vertices().back().color, Color::white());
    EXPECT_GT(outlined.vertices().front().params.y, 0) << "the outline pass grows the glyphs";
}

TEST(Canvas2D, PictographsInTextComeFromTheEmojiFont) {
    if (!FontAtlas::shared().ok() || !EmojiAtlas::shared().ok()) GTEST_SKIP() << "fonts are not installed";
    Canvas2D c;
    // The four bytes are one UTF-8 character. As both fonts have it, finding the emoji texture
    // among the draws shows that the emoji font is preferred.
    c.text({0, 0}, "Wow \xF0\x9F\x98\x8E", 30, Color::white());  // U+1F60E, which DejaVu also has
    bool emoji = false;
    for (auto& d : c.draws()) emoji |= d.texture == &EmojiAtlas::shared().texture();
    EXPECT_TRUE(emoji);
    EXPECT_TRUE(c.emoji({0, 0}, {64, 64}, 0x1F512, Color::white()));
    EXPECT_FALSE(c.emoji({0, 0}, {64, 64}, 'A', Color::white())) << "the emoji font has no letters";
}

TEST(Canvas2D, MalformedTextNeverReadsPastItsEnd) {
    Canvas2D c;
    // F0 announces four bytes but B comes after two, C3 announces two but is followed by another
    // lead byte, and E2 82 is a three-byte character whose last byte is missing. The array has no
    // terminating zero, so the decoder has only the view's length to stop it.
    const char bad[] = {'A', '\xF0', '\x9F', 'B', '\xC3', '\xE2', '\x82'};
    c.text({0, 0}, std::string_view(bad, sizeof bad), 20, Color::white());
    c.text({0, 0}, std::string_view("\xF0\x9F\x98", 3), 20, Color::white());
    c.text({0, 0}, "", 20, Color::white());
    EXPECT_GE(Canvas2D::measure_text(std::string_view(bad, sizeof bad), 20).x, 0);
}

TEST(EmojiAtlas, CopiesTheColourStrikeOnce) {
    EmojiAtlas& e = EmojiAtlas::shared();
    if (!e.ok()) GTEST_SKIP() << "Noto Color Emoji is not installed";
    const EmojiGlyph* lock = e.glyph(0x1F512);
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->h, 128);
    // The same pointer comes back, so the second request found the kept copy.
    EXPECT_EQ(e.glyph(0x1F512), lock);
    // U+FE0F is a variation selector: it changes how the character before it is shown and has no
    // picture of its own.
    EXPECT_EQ(e.glyph(0xFE0F), nullptr);
    // Colour pixels made it in, premultiplied (no channel above alpha).
    const uint8_t* px = e.texture().pixels();
    bool coloured = false;
    for (int y = lock->y; y < lock->y + lock->h; ++y)
        for (int x = lock->x; x < lock->x + lock->w; ++x) {
            // Rows are as long as the whole texture, not the glyph, so the offset uses the
            // texture's width. Each pixel takes four bytes.
            const uint8_t* p = px + (static_cast<size_t>(y) * e.texture().width() + x) * 4;
            ASSERT_LE(std::max({p[0], p[1], p[2]}), p[3]);
            // Looks at nearly opaque pixels whose red and blue differ; a grey picture would have
            // none.
            coloured |= p[3] > 200 && p[0] != p[2];
        }
    EXPECT_TRUE(coloured);
}

}  // namespace

namespace {

// The font lookup keeps fontconfig's answer: a kept answer naming a font of the family is
// used as it is, one naming a file that is gone is asked again and replaced.
TEST(FontLookup, AKeptAnswerIsUsedWhileItsFileExists) {
    // The process id makes the pattern unique, so the test does not overwrite an answer kept for a
    // font that is really in use.
    const std::string pattern = "DejaVu Sans:bold:chainroll-test-" + std::to_string(::getpid());
    const std::filesystem::path kept = eng::font_answer_file(pattern.c_str());
    if (kept.empty()) GTEST_SKIP() << "no cache folder";
    const std::string real = eng::find_font_file(pattern.c_str(), "/nonexistent.ttf");
    if (real.empty()) GTEST_SKIP() << "fonts are not installed";
    ASSERT_TRUE(std::filesystem::exists(kept));
    // A copy of the real font under a path of the test's own. It is still a font of the family,
    // but a new lookup would not name this path, so getting it back proves that the kept answer
    // was used.
    const auto stand_in = std::filesystem::temp_directory_path() / ("chainroll_font_" + std::to_string(::getpid()));
    std::filesystem::copy_file(real, stand_in, std::filesystem::copy_options::overwrite_existing);
    std::ofstream(kept, std::ios::trunc) << stand_in.string() << "\n";
    EXPECT_EQ(eng::find_font_file(pattern.c_str(), "/nonexistent.ttf"), stand_in.string()) << "no new lookup";
    std::filesystem::remove(stand_in);
    EXPECT_EQ(eng::find_font_file(pattern.c_str(), "/nonexistent.ttf"), real) << "the answer is gone: asked again";
    std::ifstream in(kept);
    std::string line;
    std::getline(in, line);
    // The new answer must also replace the stale one in the file, not just be returned.
    EXPECT_EQ(line, real);
    std::filesystem::remove(kept);
}

}  // namespace
