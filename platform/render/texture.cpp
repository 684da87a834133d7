/*
 * Keeps pictures in CPU memory, records which parts of them changed, and draws the small built-in
 * patterns. A writer changes the pixels and then calls touch(), which raises the version and
 * stores the changed rectangle; a reader that remembers the version it last saw asks
 * changed_since() for the area to refresh. named_texture() builds a pattern on first request and
 * serves it from a cache afterwards.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>

namespace eng {

namespace {
std::atomic<uint64_t> g_next_texture_id{1};

void put(Texture& t, int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // The offset assumes four bytes a pixel, so this works on Rgba8 textures only.
    uint8_t* p = t.mutable_pixels() + (static_cast<size_t>(y) * t.width() + x) * 4;
    // Premultiplied, as every RGBA texture of ours.
    p[0] = static_cast<uint8_t>(r * a / 255);
    p[1] = static_cast<uint8_t>(g * a / 255);
    p[2] = static_cast<uint8_t>(b * a / 255);
    p[3] = a;
}

// Light patterns on white: multiplied by the material colour they keep its hue.
std::unique_ptr<Texture> make_named(std::string_view name) {
    // The patterns repeat every 32 pixels, so a 64-pixel tile wraps without a seam.
    const int n = 64;
    auto t = std::make_unique<Texture>(n, n);
    t->repeat = true;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            uint8_t v = 255, a = 255;
            if (name == "checker") {
                // Cells are 32 pixels wide: (40, 10) gives 1 ^ 0, so 255, while (40, 40) gives 1 ^
                // 1, so 200.
                v = ((x / 32) ^ (y / 32)) & 1 ? 255 : 200;
            } else if (name == "stripes") {
                v = ((x + y) / 16) % 2 ? 255 : 205;
            } else if (name == "grid") {
                v = (x % 32 < 2 || y % 32 < 2) ? 190 : 255;
            } else if (name == "dots") {
                float dx = static_cast<float>(x % 32) - 15.5f, dy = static_cast<float>(y % 32) - 15.5f;
                v = dx * dx + dy * dy < 64 ? 205 : 255;
            } else if (name == "soft_circle") {
                float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
                float d = std::sqrt(dx * dx + dy * dy);
                float f = std::clamp(1.f - d, 0.f, 1.f);
                // Smoothstep from the rim to the centre: halfway out f is 0.5 and alpha is 128.
                // Corners lie beyond distance 1 and clamp to 0.
                a = static_cast<uint8_t>(std::lround(255.f * f * f * (3 - 2 * f)));
            } else if (name != "white") {
                return nullptr;
            }
            put(*t, x, y, v, v, v, a);
        }
    if (name == "soft_circle") t->repeat = false;
    return t;
}
}  // namespace

Texture::Texture(int width, int height, TextureFormat format)
    : width_(width), height_(height), format_(format), id_(g_next_texture_id++) {
    const size_t bytes = static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)) *
                         static_cast<size_t>(bytes_per_pixel());
    // At least one byte is requested, so a null result means failure even for an empty picture.
    pixels_.reset(static_cast<uint8_t*>(std::calloc(std::max<size_t>(bytes, 1), 1)));
    if (!pixels_) throw std::bad_alloc();
    written_ = {0, 0, std::max(width, 0), std::max(height, 0)};
}

TextureRect TextureRect::united(const TextureRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    const int x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

void Texture::touch(const TextureRect& changed) {
    // Clipped to the picture.
    const int x0 = std::clamp(changed.x, 0, width_), y0 = std::clamp(changed.y, 0, height_);
    const int x1 = std::clamp(changed.x + changed.w, 0, width_), y1 = std::clamp(changed.y + changed.h, 0, height_);
    const TextureRect r{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
    ++version_;
    written_ = written_.united(r);
    // When full, the oldest entry drops out, and readers that far behind get false from
    // changed_since().
    if (history_count_ == k_history) {
        std::copy(history_ + 1, history_ + k_history, history_);
        --history_count_;
    }
    history_[history_count_++] = {version_, r};
}

bool Texture::changed_since(uint64_t since, TextureRect& out) const {
    out = {};
    // After 20 touches the version is 21 and the history holds 6 to 21: since 5 can still be
    // answered, since 4 cannot.
    if (since >= version_) return true;
    // Versions since `since` are since+1 .. version_: all must still be in the history.
    if (history_count_ == 0 || history_[0].version > since + 1) return false;
    for (int i = 0; i < history_count_; ++i)
        if (history_[i].version > since) out = out.united(history_[i].rect);
    return true;
}

const Texture* named_texture(std::string_view name) {
    static std::map<std::string, std::unique_ptr<Texture>, std::less<>> cache;
    if (name.empty() || name == "none") return nullptr;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second.get();
    auto t = make_named(name);
    const Texture* p = t.get();
    // Unknown names are cached too, as nullptr, so they are not tried again. Entries are never
    // erased, which keeps the returned pointers valid.
    cache.emplace(std::string(name), std::move(t));
    return p;
}

}  // namespace eng
