// A picture in memory that the drawing back end uploads to the GPU when it first draws it
// and again after every change. Pixels are kept on the CPU so atlases fill and tests read
// them with no GL context. Row 0 is the top row of the image.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace eng {

// A rectangle of texels, from the top-left; empty when w or h is 0.
struct TextureRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    // The smallest rectangle holding both.
    TextureRect united(const TextureRect& o) const;
};

enum class TextureFormat {
    Rgba8,  // premultiplied alpha, 4 bytes a pixel
    R8,     // one channel (glyph distance fields)
};

class Texture {
public:
    Texture(int width, int height, TextureFormat format = TextureFormat::Rgba8);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    int bytes_per_pixel() const { return format_ == TextureFormat::Rgba8 ? 4 : 1; }
    // Nearest-pixel sampling (pixel art, masks) instead of linear filtering.
    bool nearest = false;
    // Wrap (tiling materials) instead of clamping to the edge.
    bool repeat = false;

    const uint8_t* pixels() const { return pixels_.get(); }
    // Writable pixels; call touch() after changing them, or touch(rect) after changing only
    // that part (the back end then uploads only what changed).
    uint8_t* mutable_pixels() { return pixels_.get(); }
    void touch() { touch({0, 0, width_, height_}); }
    void touch(const TextureRect& changed);
    uint64_t version() const { return version_; }
    // For an atlas that starts empty: nothing has been written yet (the pixels are zero), so
    // a first upload sends only what touch(rect) marks from now on.
    void mark_blank() { written_ = {}; }
    // Everything written since creation (or mark_blank()).
    const TextureRect& written() const { return written_; }
    // What changed after version `since`: false when that is no longer known (upload it all).
    bool changed_since(uint64_t since, TextureRect& out) const;
    // Unique for the process; the back end keys its GPU copies by it.
    uint64_t id() const { return id_; }

private:
    int width_, height_;
    TextureFormat format_;
    // Zeroed by the allocator (calloc): a big atlas costs no memory until rows are written.
    struct Free {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<uint8_t[], Free> pixels_;
    uint64_t version_ = 1;
    TextureRect written_;
    // The last few changes, newest last: version made and what it changed.
    static constexpr int k_history = 16;
    struct Change {
        uint64_t version = 0;
        TextureRect rect;
    };
    Change history_[k_history];
    int history_count_ = 0;
    uint64_t id_;
};

// Textures that materials may name in the scene ("texture": "checker"): small procedural
// pictures, made on first use. Unknown names, "" and "none" give nullptr (untextured).
// Names: "checker", "stripes", "grid", "dots", "soft_circle", "white".
const Texture* named_texture(const std::string_view name);

}  // namespace eng
