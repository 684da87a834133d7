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
    uint8_t* p = t.mutable_pixels() + (static_cast<size_t>(y) * t.width() + x) * 4;
    // Premultiplied, as every RGBA texture of ours.
    p[0] = static_cast<uint8_t>(r * a / 255);
    p[1] = static_cast<uint8_t>(g * a / 255);
    p[2] = static_cast<uint8_t>(b * a / 255);
    p[3] = a;
}

// Light patterns on white: multiplied by the material colour they keep its hue.
std::unique_ptr<Texture> make_named(std::string_view name) {
    const int n = 64;
    auto t = std::make_unique<Texture>(n, n);
    t->repeat = true;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            uint8_t v = 255, a = 255;
            if (name == "checker") {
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
    pixels_.reset(static_cast<uint8_t*>(std::calloc(std::max<size_t>(bytes, 1), 1)));
    if (!pixels_) throw std::bad_alloc();
}

const Texture* named_texture(std::string_view name) {
    static std::map<std::string, std::unique_ptr<Texture>, std::less<>> cache;
    if (name.empty() || name == "none") return nullptr;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second.get();
    auto t = make_named(name);
    const Texture* p = t.get();
    cache.emplace(std::string(name), std::move(t));
    return p;
}

}  // namespace eng
