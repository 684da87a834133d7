// Colour emoji from Noto Color Emoji, by code point, in one premultiplied RGBA texture.
// The font is a bitmap font with one 136x128 strike. Each picture is kept at the smallest
// of a few sizes (the strike's height times 2^(-k/2)) that covers the largest size it has
// been asked to be drawn at, box-filtered down from the strike: on a 540x960 view most
// pictures are far smaller than the strike, on a 1080x1920 one they get all of it. A
// picture asked for larger than it is kept is copied again at the larger size. The texture
// starts small and grows (its pictures packed anew) when it fills. Works with no GL context.
//
// The font file is found with fontconfig (`fc-match 'Noto Color Emoji'`), else at the
// Debian path. Without it, ok() is false and every glyph is missing.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace eng {

struct EmojiGlyph {
    int x = 0, y = 0, w = 0, h = 0;  // atlas rectangle in pixels, from the top-left
    // Width over height of the font's picture (the rectangle's own is rounded).
    float ratio = 0;
    float aspect() const { return ratio > 0 ? ratio : h ? static_cast<float>(w) / static_cast<float>(h) : 1.f; }
    // Texture coordinates of the glyph's corners, v up: (uv_min.x, uv_min.y) is the
    // bottom-left corner.
    Vec2 uv_min, uv_max;
};

class EmojiAtlas;
namespace detail {
EmojiAtlas& emoji_atlas_instance();  // shared() without waiting for the text warm-up
// Premultiplied BGRA (sw x sh, rows `pitch` bytes apart) to premultiplied RGBA (dw x dh,
// rows dst_stride pixels apart), each output pixel the area-weighted mean of the source
// pixels it covers. dw <= sw and dh <= sh.
void box_downscale_bgra(const uint8_t* src, int sw, int sh, int pitch, uint8_t* dst, int dw, int dh, int dst_stride);
}  // namespace detail

class EmojiAtlas {
public:
    static EmojiAtlas& shared();
    // The texture starts at start_width x start_height and doubles (width first) up to
    // max_size a side when it fills.
    explicit EmojiAtlas(const std::string& font_path, int start_width = 256, int start_height = 256,
                        int max_size = 2048);
    ~EmojiAtlas();
    EmojiAtlas(const EmojiAtlas&) = delete;
    EmojiAtlas& operator=(const EmojiAtlas&) = delete;

    bool ok() const { return face_ != nullptr; }
    // `pixels`: the height, in the drawable's pixels, the picture is about to be drawn at; 0
    // (unknown) asks for the strike's full size. nullptr when the font has no glyph for it,
    // or no size of it fits the largest texture. A variation selector (U+FE0F) is not a
    // glyph of its own: skip it before asking. The answer may move (texture() may change)
    // at the next call: read it before asking again.
    const EmojiGlyph* glyph(uint32_t code_point, float pixels = 0);
    bool has_glyph(uint32_t code_point) const;

    // The texture of the glyphs given since it last grew. A texture it outgrew is kept
    // (what was laid out against it in this frame still draws right) until
    // release_retired(), which the renderer calls as a frame begins; it answers the ids of
    // the textures dropped, whose GPU copies are then to be deleted.
    const Texture& texture() const { return *texture_; }
    std::vector<uint64_t> release_retired();

    // The sizes kept, largest first: the strike's height times 2^(-k/2), down to 16 pixels.
    const std::vector<int>& heights() const { return heights_; }

private:
    struct Impl;
    struct Shelf {
        int y = 0, h = 0, pen_x = 0;
    };
    // Room for a w x h picture (with its clear border) in the current texture; false when full.
    bool place(int w, int h, int& x, int& y);
    // A texture twice as large (width first), or as large when the outgrown copies free
    // `room` texels, the live pictures copied into it anew. False at the largest size.
    bool grow(int room);
    void set_uv(EmojiGlyph& g) const;
    void* face_ = nullptr;
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<Texture> texture_;
    std::vector<std::unique_ptr<Texture>> retired_;
    struct Kept {
        EmojiGlyph glyph;
        bool full = false;  // the font's picture at its own size: nothing larger to ask for
        int refused = 0;    // a size it did not fit at
    };
    std::unordered_map<uint32_t, Kept> glyphs_;
    std::unordered_map<uint32_t, bool> missing_;
    std::vector<Shelf> shelves_;
    std::vector<int> heights_;
    int max_size_ = 2048;
    int dead_area_ = 0;  // texels of copies outgrown by larger ones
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
