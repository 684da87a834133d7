// DejaVu Sans Bold glyphs as signed distance fields in one texture, so text stays sharp at
// any size and outlines cost nothing. Glyphs are rendered by FreeType on first use, so
// measuring text works with no GL context (headless layout and tests).
//
// The font file is found with fontconfig (`fc-match 'DejaVu Sans:bold'`), else at the
// Debian path. Without it, ok() is false and every glyph is missing (text draws nothing).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace eng {

namespace detail {
struct RenderedGlyph;  // a glyph rendered by FreeType, not yet placed (font_atlas.cpp)
// Waits for FontAtlas::warm_up, if one is running: before the main thread touches either atlas.
void finish_text_warm_up();
}  // namespace detail

struct FontGlyph {
    // Atlas rectangle in texture pixels (x, y from the top-left), including the padding of
    // the distance field.
    int x = 0, y = 0, w = 0, h = 0;
    // Placement at the atlas' base size, in pixels: left edge and top edge of the bitmap
    // relative to the pen on the baseline (y up), and the pen advance.
    float left = 0, top = 0, advance = 0;
};

class FontAtlas {
public:
    // The game's font, opened on first use (or by warm_up, which it then waits for).
    static FontAtlas& shared();
    // Opens the game's font and renders these code points into the atlas on a worker thread,
    // so that the first frame finds them ready; the emoji atlas is opened too. Only the first
    // call does anything; shared() here and in EmojiAtlas wait for it to end, so an atlas is
    // only ever used by one thread at a time.
    static void warm_up(std::vector<uint32_t> code_points);
    explicit FontAtlas(const std::string& font_path);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    bool ok() const { return face_ != nullptr; }
    // The glyph of a code point, rendered on first use; nullptr when the font lacks it or
    // the atlas is full.
    const FontGlyph* glyph(uint32_t code_point);
    bool has_glyph(uint32_t code_point) const;

    // Where a code point is drawn from: the emoji font for pictographs (U+1F000 and up, or
    // anything followed by the emoji variation selector U+FE0F) when it has them, else this
    // font, else the emoji font. `emoji` may be nullptr.
    enum class Source { None, Font, Emoji };
    Source source(uint32_t code_point, uint32_t next, const class EmojiAtlas* emoji) const;
    static bool is_joiner(uint32_t cp) { return cp == 0xFE0F || cp == 0xFE0E || cp == 0x200D; }

    // Metrics at a pixel size (the em height).
    float ascender(float px) const { return ascender_ * px; }
    float descender(float px) const { return descender_ * px; }  // negative
    float line_height(float px) const { return line_height_ * px; }
    float kerning(uint32_t left, uint32_t right, float px) const;
    float scale(float px) const { return px / k_base_size; }
    // Size of a text block (lines split at '\n'): width of the widest line, height of all
    // lines. Code points the font lacks but the emoji atlas has count as one em wide.
    Vec2 measure(std::string_view utf8, float px);
    // Width of one line (no '\n' handling).
    float line_width(std::string_view utf8, float px);

    const Texture& texture() const { return *texture_; }

    // Pixel size glyphs are rendered at, and the distance field's spread in those pixels.
    static constexpr float k_base_size = 48.f;
    static constexpr int k_spread = 6;
    static constexpr int k_texture_size = 1024;

private:
    struct Impl;
    // Puts a rendered glyph into the atlas (see font_atlas.cpp).
    const FontGlyph* place(uint32_t code_point, const detail::RenderedGlyph& glyph);
    void* face_ = nullptr;
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<Texture> texture_;
    std::unordered_map<uint32_t, FontGlyph> glyphs_;
    std::unordered_map<uint32_t, bool> missing_;
    float ascender_ = 0.93f, descender_ = -0.24f, line_height_ = 1.17f;
    int pen_x_ = 0, pen_y_ = 0, row_h_ = 0;
};

}  // namespace eng
