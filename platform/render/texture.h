// A picture in memory that the drawing back end uploads to the GPU when it first draws it
// and again after every change. Pixels are kept on the CPU so atlases fill and tests read
// them with no GL context. Row 0 is the top row of the image.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace eng {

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
    // Writable pixels; call touch() after changing them.
    uint8_t* mutable_pixels() { return pixels_.get(); }
    void touch() { ++version_; }
    uint64_t version() const { return version_; }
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
    uint64_t id_;
};

// Textures that materials may name in the scene ("texture": "checker"): small procedural
// pictures, made on first use. Unknown names, "" and "none" give nullptr (untextured).
// Names: "checker", "stripes", "grid", "dots", "soft_circle", "white".
const Texture* named_texture(const std::string_view name);

}  // namespace eng
