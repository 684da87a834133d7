#include "platform/render/emoji_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/log.h"
#include "platform/render/font_atlas.h"

namespace eng {

struct EmojiAtlas::Impl {
    FT_Library lib = nullptr;
};

namespace {
// Kept a little larger than asked: a picture drawn just below its kept size stays sharp.
constexpr float k_margin = 1.05f;
constexpr int k_smallest = 16;
}  // namespace

void detail::box_downscale_bgra(const uint8_t* src, int sw, int sh, int pitch, uint8_t* dst, int dw, int dh,
                                int dst_stride) {
    // Separable: each output column (row) covers [i * s, (i + 1) * s) of the source, s = sw / dw;
    // the source pixels it overlaps weigh by how much of them it covers.
    struct Tap {
        int first = 0;
        std::vector<float> weights;
    };
    auto taps = [](int from, int to) {
        std::vector<Tap> out(static_cast<size_t>(to));
        const double s = static_cast<double>(from) / to;
        for (int i = 0; i < to; ++i) {
            const double a = i * s, b = (i + 1) * s;
            Tap& t = out[static_cast<size_t>(i)];
            t.first = static_cast<int>(std::floor(a));
            for (int j = t.first; j < from && j < b; ++j)
                t.weights.push_back(static_cast<float>((std::min<double>(j + 1, b) - std::max<double>(j, a)) / s));
        }
        return out;
    };
    const std::vector<Tap> tx = taps(sw, dw), ty = taps(sh, dh);
    std::vector<float> rows(static_cast<size_t>(dw) * static_cast<size_t>(sh) * 4);
    for (int y = 0; y < sh; ++y) {
        const uint8_t* in = src + static_cast<size_t>(y) * static_cast<size_t>(pitch);
        float* out = rows.data() + static_cast<size_t>(y) * static_cast<size_t>(dw) * 4;
        for (int x = 0; x < dw; ++x) {
            const Tap& t = tx[static_cast<size_t>(x)];
            float acc[4] = {0, 0, 0, 0};
            for (size_t k = 0; k < t.weights.size(); ++k) {
                const uint8_t* p = in + (static_cast<size_t>(t.first) + k) * 4;
                for (int c = 0; c < 4; ++c) acc[c] += t.weights[k] * p[c];
            }
            std::memcpy(out + static_cast<size_t>(x) * 4, acc, sizeof acc);
        }
    }
    for (int y = 0; y < dh; ++y) {
        const Tap& t = ty[static_cast<size_t>(y)];
        uint8_t* out = dst + static_cast<size_t>(y) * static_cast<size_t>(dst_stride) * 4;
        for (int x = 0; x < dw; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (size_t k = 0; k < t.weights.size(); ++k) {
                const float* p = rows.data() + ((static_cast<size_t>(t.first) + k) * static_cast<size_t>(dw) + x) * 4;
                for (int c = 0; c < 4; ++c) acc[c] += t.weights[k] * p[c];
            }
            // BGRA in, RGBA out; rounding keeps every channel at or below alpha.
            const int order[4] = {2, 1, 0, 3};
            for (int c = 0; c < 4; ++c)
                out[x * 4 + c] = static_cast<uint8_t>(std::clamp(std::lround(acc[order[c]]), 0L, 255L));
        }
    }
}

// Made once and never destroyed (see the font atlas' instance()).
EmojiAtlas& detail::emoji_atlas_instance() {
    static EmojiAtlas* atlas = new EmojiAtlas(
        find_font_file("Noto Color Emoji", "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", /*colour=*/true));
    return *atlas;
}

EmojiAtlas& EmojiAtlas::shared() {
    // The warm-up thread creates this same atlas, and waiting for it here keeps callers from using
    // the atlas while that thread runs. The warm-up itself has to call emoji_atlas_instance(), or
    // it would wait for itself.
    detail::finish_text_warm_up();
    return detail::emoji_atlas_instance();
}

EmojiAtlas::EmojiAtlas(const std::string& font_path, int start_width, int start_height, int max_size)
    : impl_(std::make_unique<Impl>()),
      texture_(std::make_unique<Texture>(start_width, start_height)),
      max_size_(std::max({max_size, start_width, start_height})) {
    // Only the glyphs written are ever uploaded: the rest costs no memory.
    texture_->mark_blank();
    if (font_path.empty() || FT_Init_FreeType(&impl_->lib) != 0) {
        log_error("emoji: Noto Color Emoji not found; pictures will not be drawn");
        return;
    }
    FT_Face face = nullptr;
    // A bitmap font with one strike: select it; FT_Set_Pixel_Sizes fails on it.
    if (FT_New_Face(impl_->lib, font_path.c_str(), 0, &face) != 0 || !FT_HAS_COLOR(face) || face->num_fixed_sizes < 1 ||
        FT_Select_Size(face, 0) != 0) {
        if (face) FT_Done_Face(face);
        log_error("emoji: " + font_path + " is not a colour emoji font");
        return;
    }
    face_ = face;
    int strike_h = face->available_sizes[0].height;
    if (face->available_sizes[0].width <= 0 || strike_h <= 0) strike_h = 128;
    for (int k = 0;; ++k) {
        const int h = static_cast<int>(std::lround(strike_h * std::pow(2.0, -0.5 * k)));
        if (h < k_smallest && k > 0) break;
        heights_.push_back(h);
    }
}

EmojiAtlas::~EmojiAtlas() {
    // The face belongs to the library, so it is released first.
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
    if (impl_ && impl_->lib) FT_Done_FreeType(impl_->lib);
}

bool EmojiAtlas::has_glyph(uint32_t cp) const {
    return face_ && FT_Get_Char_Index(static_cast<FT_Face>(face_), cp) != 0;
}

std::vector<uint64_t> EmojiAtlas::release_retired() {
    std::vector<uint64_t> ids;
    for (auto& t : retired_) ids.push_back(t->id());
    retired_.clear();
    return ids;
}

void EmojiAtlas::set_uv(EmojiGlyph& g) const {
    const float tw = static_cast<float>(texture_->width()), th = static_cast<float>(texture_->height());
    g.uv_min = {static_cast<float>(g.x) / tw, 1.f - static_cast<float>(g.y + g.h) / th};
    g.uv_max = {static_cast<float>(g.x + g.w) / tw, 1.f - static_cast<float>(g.y) / th};
}

bool EmojiAtlas::place(int w, int h, int& x, int& y) {
    // Shelves one picture height tall (the sizes are few), a picture going on the lowest
    // shelf with room that is tall enough; one pixel of clear border round each picture
    // keeps linear filtering from bleeding neighbours in.
    const int cw = w + 2, ch = h + 2;
    if (cw > texture_->width()) return false;
    Shelf* best = nullptr;
    for (Shelf& s : shelves_)
        if (s.h >= ch && s.pen_x + cw <= texture_->width() && (!best || s.h < best->h)) best = &s;
    if (best) {
        x = best->pen_x + 1, y = best->y + 1;
        best->pen_x += cw;
        return true;
    }
    const int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().h;
    if (top + ch > texture_->height()) return false;
    shelves_.push_back({top, ch, cw});
    x = 1, y = top + 1;
    return true;
}

bool EmojiAtlas::grow(int room) {
    int w = texture_->width(), h = texture_->height();
    auto twice = [&] {
        if (w >= max_size_ && h >= max_size_) return false;
        if (w <= h && w < max_size_)
            w = std::min(w * 2, max_size_);
        else
            h = std::min(h * 2, max_size_);
        return true;
    };
    // Pictures copied again larger leave their smaller copies behind: when those would make
    // the room asked for, the texture is packed anew at its size first.
    if (dead_area_ < room && !twice()) return false;
    // The live pictures, tallest first; pictures outgrown by a larger copy of themselves are
    // left behind.
    std::vector<EmojiGlyph*> live;
    for (auto& [cp, k] : glyphs_) live.push_back(&k.glyph);
    std::sort(live.begin(), live.end(), [](const EmojiGlyph* a, const EmojiGlyph* b) {
        return a->h != b->h ? a->h > b->h : a->y != b->y ? a->y < b->y : a->x < b->x;
    });
    std::vector<std::pair<int, int>> at(live.size());
    for (;;) {
        std::unique_ptr<Texture> old = std::make_unique<Texture>(w, h);
        old->mark_blank();
        std::swap(old, texture_);
        std::vector<Shelf> kept_shelves = std::move(shelves_);
        shelves_.clear();
        bool ok = true;
        for (size_t i = 0; i < live.size() && ok; ++i) ok = place(live[i]->w, live[i]->h, at[i].first, at[i].second);
        if (ok) {
            for (size_t i = 0; i < live.size(); ++i) {
                EmojiGlyph& g = *live[i];
                const int x = at[i].first, y = at[i].second;
                for (int r = 0; r < g.h; ++r)
                    std::memcpy(texture_->mutable_pixels() + (static_cast<size_t>(y + r) * texture_->width() + x) * 4,
                                old->pixels() + (static_cast<size_t>(g.y + r) * old->width() + g.x) * 4,
                                static_cast<size_t>(g.w) * 4);
                g.x = x, g.y = y;
                set_uv(g);
                texture_->touch({x - 1, y - 1, g.w + 2, g.h + 2});
            }
            retired_.push_back(std::move(old));
            dead_area_ = 0;
            return true;
        }
        // Shelf packing may need more than the old texture did: larger again, else keep it.
        std::swap(old, texture_);
        shelves_ = std::move(kept_shelves);
        if (!twice()) return false;
    }
}

const EmojiGlyph* EmojiAtlas::glyph(uint32_t cp, float pixels) {
    if (!face_) return nullptr;
    // The kept size wanted: the smallest that covers `pixels` with the margin.
    int want = heights_.front();
    if (pixels > 0)
        for (int h : heights_)
            if (h >= pixels * k_margin) want = h;
    auto found = glyphs_.find(cp);
    // Kept at least that large, or as large as the font's own picture.
    if (found != glyphs_.end() &&
        (found->second.glyph.h >= want || found->second.full || want <= found->second.refused))
        return &found->second.glyph;
    if (missing_.count(cp)) return nullptr;
    FT_Face face = static_cast<FT_Face>(face_);
    FT_UInt index = FT_Get_Char_Index(face, cp);
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_COLOR) != 0 ||
        face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_BGRA || face->glyph->bitmap.width == 0 ||
        face->glyph->bitmap.rows == 0) {
        missing_[cp] = true;
        return nullptr;
    }
    const FT_Bitmap& bm = face->glyph->bitmap;
    const int sw = static_cast<int>(bm.width), sh = static_cast<int>(bm.rows);
    const float ratio = static_cast<float>(sw) / static_cast<float>(sh);
    // Sizes to try, the wanted one first; when even the largest texture is full, smaller ones.
    for (size_t k = 0; k < heights_.size(); ++k) {
        if (heights_[k] > want) continue;
        const int h = std::min(heights_[k], sh);
        const int w = std::max(1, std::min(sw, static_cast<int>(std::lround(static_cast<float>(h) * ratio))));
        int x = 0, y = 0;
        bool room = place(w, h, x, y);
        while (!room && grow((w + 2) * (h + 2))) room = place(w, h, x, y);
        if (!room) {
            // A smaller copy than before helps nobody: keep the one there is.
            if (found != glyphs_.end() && h <= found->second.glyph.h) {
                found->second.refused = want;
                return &found->second.glyph;
            }
            continue;
        }
        uint8_t* dst = texture_->mutable_pixels() + (static_cast<size_t>(y) * texture_->width() + x) * 4;
        detail::box_downscale_bgra(bm.buffer, sw, sh, bm.pitch, dst, w, h, texture_->width());
        EmojiGlyph g;
        g.x = x, g.y = y, g.w = w, g.h = h;
        g.ratio = ratio;
        set_uv(g);
        texture_->touch({x - 1, y - 1, w + 2, h + 2});  // with its clear border
        Kept& kept = glyphs_[cp];
        if (found != glyphs_.end()) dead_area_ += (kept.glyph.w + 2) * (kept.glyph.h + 2);
        kept.glyph = g;
        kept.full = h == sh;
        // Smaller than wanted (the largest texture is full): not tried again at this size.
        kept.refused = h < std::min(want, sh) ? want : 0;
        return &kept.glyph;
    }
    if (found != glyphs_.end()) return &found->second.glyph;
    log_error("emoji: atlas full");
    missing_[cp] = true;
    return nullptr;
}

}  // namespace eng
