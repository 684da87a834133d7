// Colour emoji from Noto Color Emoji, by code point, in one premultiplied RGBA texture.
// The font is a bitmap font with one 136x128 strike; glyphs are copied at that size on
// first use and scaled when drawn. Works with no GL context.
//
// The font file is found with fontconfig (`fc-match 'Noto Color Emoji'`), else at the
// Debian path. Without it, ok() is false and every glyph is missing.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace eng {

struct EmojiGlyph {
    int x = 0, y = 0, w = 0, h = 0;  // atlas rectangle in pixels, from the top-left
    float aspect() const { return h ? static_cast<float>(w) / static_cast<float>(h) : 1.f; }
    // Texture coordinates of the glyph's corners, v up: (uv_min.x, uv_min.y) is the
    // bottom-left corner.
    Vec2 uv_min, uv_max;
};

class EmojiAtlas;
namespace detail {
EmojiAtlas& emoji_atlas_instance();  // shared() without waiting for the text warm-up
}

class EmojiAtlas {
public:
    static EmojiAtlas& shared();
    explicit EmojiAtlas(const std::string& font_path);
    ~EmojiAtlas();
    EmojiAtlas(const EmojiAtlas&) = delete;
    EmojiAtlas& operator=(const EmojiAtlas&) = delete;

    bool ok() const { return face_ != nullptr; }
    // nullptr when the font has no glyph for it or the atlas is full. A variation selector
    // (U+FE0F) is not a glyph of its own: skip it before asking.
    const EmojiGlyph* glyph(uint32_t code_point);
    bool has_glyph(uint32_t code_point) const;

    const Texture& texture() const { return *texture_; }
    // Room for 49 glyphs at the strike's size (the game shows fewer than 40 different ones):
    // a software rasteriser keeps the whole texture and its mipmaps resident, 5.3 MB here.
    static constexpr int k_texture_width = 1024;
    static constexpr int k_texture_height = 1024;

private:
    struct Impl;
    void* face_ = nullptr;
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<Texture> texture_;
    std::unordered_map<uint32_t, EmojiGlyph> glyphs_;
    std::unordered_map<uint32_t, bool> missing_;
    int pen_x_ = 0, pen_y_ = 0, row_h_ = 0;
};

// Where fontconfig says a font is ("" if it is not installed); falls back to the Debian path
// when fc-match is missing. The pattern is a fixed string of ours, never outside input. The
// answer is kept in the user's cache folder (font_answer_file) and used while the file it
// names is a font of the pattern's family (with colour glyphs when `colour`), so fc-match
// runs only when fonts have moved; a stand-in of another family is never kept.
std::string find_font_file(const char* fc_pattern, const char* debian_path, bool colour = false);
// Where the answer for a pattern is kept; empty when there is no cache folder.
std::filesystem::path font_answer_file(const char* fc_pattern);

}  // namespace eng
