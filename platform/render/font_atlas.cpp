/*
 * Renders glyphs of one face through FreeType at a fixed base size, turns each into a padded
 * distance field and packs it in rows into a single R8 texture. glyph() drives this: it answers
 * from its maps, or calls render() and then place(). Measuring uses the same cached advances, so
 * it can add glyphs to the texture. One process-wide instance may be filled by a worker first;
 * shared() waits for that, so warm_up() has to come before anyone holds a reference from shared().
 */
#include "platform/render/font_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <atomic>
#include <cstring>
#include <future>
#include <mutex>

#include "platform/core/background_thread.h"
#include "platform/core/start_work.h"
#include "platform/core/log.h"
#include "platform/render/distance_field.h"
#include "platform/render/emoji_atlas.h"
#include "platform/render/utf8_reader.h"

namespace eng {

struct FontAtlas::Impl {
    FT_Library lib = nullptr;
};

namespace {

// Made once and never destroyed, so that a warm-up still running when the program ends (it
// may end without ever drawing text) never meets a destroyed atlas; it stays reachable.
FontAtlas& instance() {
    static FontAtlas* atlas =
        new FontAtlas(find_font_file("DejaVu Sans:bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"));
    return *atlas;
}

// The warm-up in flight, if any. `pending` is the cheap test made on every shared(); at exit
// the holder waits for a warm-up still running.
std::atomic<bool> g_warm_up_pending{false};
struct WarmUp {
    std::mutex mutex;
    std::future<void> task;
    ~WarmUp() {
        if (task.valid()) task.wait();
    }
};
WarmUp& warm_up_state() {
    static WarmUp w;
    return w;
}

}  // namespace

// A glyph as FreeType renders it, before it has a place in the atlas.
struct detail::RenderedGlyph {
    bool found = false;   // the font has it and it loaded
    bool bitmap = false;  // it has a distance field (a space has none)
    float advance = 0, left = 0, top = 0;
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;  // w * h
};

namespace {

using Rendered = detail::RenderedGlyph;

// Copies what is kept out of the face's glyph slot, which the next load overwrites. A glyph that
// loads but does not render still counts as found: it keeps its advance and draws nothing. Hinting
// is off, so advances scale evenly to other sizes.
Rendered render(FT_Face face, uint32_t cp) {
    Rendered r;
    FT_UInt index = FT_Get_Char_Index(face, cp);
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING) != 0) return r;
    r.found = true;
    r.advance = static_cast<float>(face->glyph->advance.x) / 64.f;
    // Outlines with no area (space) have no bitmap. The field is made from the anti-aliased
    // bitmap (see distance_field.h), padded by the spread as FreeType's own renderer pads it.
    if (face->glyph->outline.n_points > 0 && FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& bm = face->glyph->bitmap;
        const int spread = FontAtlas::k_spread;
        r.bitmap = true;
        // With a spread of 6, a 30x35 bitmap becomes 42x47; its left edge moves from 2 to -4 and
        // its top from 35 to 41.
        r.w = static_cast<int>(bm.width) + 2 * spread;
        r.h = static_cast<int>(bm.rows) + 2 * spread;
        r.left = static_cast<float>(face->glyph->bitmap_left - spread);
        r.top = static_cast<float>(face->glyph->bitmap_top + spread);
        r.pixels = distance_field_from_coverage(bm.buffer, bm.pitch, static_cast<int>(bm.width),
                                                static_cast<int>(bm.rows), spread);
    }
    return r;
}

}  // namespace

// The flag is cleared after get(), which waits and passes on an exception the future holds. A
// second caller held at the mutex finds the task no longer valid and goes on.
void detail::finish_text_warm_up() {
    if (!g_warm_up_pending.load(std::memory_order_acquire)) return;
    WarmUp& w = warm_up_state();
    std::lock_guard<std::mutex> lock(w.mutex);
    if (w.task.valid()) w.task.get();
    g_warm_up_pending.store(false, std::memory_order_release);
}

FontAtlas& FontAtlas::shared() {
    detail::finish_text_warm_up();
    return instance();
}

void FontAtlas::warm_up(std::vector<uint32_t> code_points) {
    static std::once_flag once;
    std::call_once(once, [&] {
        WarmUp& w = warm_up_state();
        std::lock_guard<std::mutex> lock(w.mutex);
        w.task = start_work([cps = std::move(code_points)] {
            WorkerSlot slot;
            // Both fonts are found (fc-match) and opened here, and the emoji atlas' texture
            // made, all off the main thread.
            detail::emoji_atlas_instance();
            // instance(), not shared(): shared() would wait here for the very task it runs in.
            FontAtlas& atlas = instance();
            for (uint32_t cp : cps) atlas.glyph(cp);
        });
        // Raised after the task is stored, both under the mutex, so a caller that sees the flag
        // finds a task to wait for.
        g_warm_up_pending.store(true, std::memory_order_release);
    });
}

FontAtlas::FontAtlas(const std::string& font_path)
    : impl_(std::make_unique<Impl>()),
      texture_(std::make_unique<Texture>(k_texture_size, k_texture_size, TextureFormat::R8)) {
    texture_->mark_blank();  // only the glyphs written are uploaded
    if (font_path.empty() || FT_Init_FreeType(&impl_->lib) != 0) {
        log_error("font: DejaVu Sans Bold not found; text will not be drawn");
        return;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(impl_->lib, font_path.c_str(), 0, &face) != 0 ||
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(k_base_size)) != 0) {
        if (face) FT_Done_Face(face);
        log_error("font: cannot open " + font_path);
        return;
    }
    face_ = face;
    const FT_Size_Metrics& m = face->size->metrics;
    // FreeType's metrics are in 64ths of a pixel and are kept here per em: 2880 / 64 / 48 =
    // 0.9375. After a failure above, the header's defaults stay in use.
    ascender_ = static_cast<float>(m.ascender) / 64.f / k_base_size;
    descender_ = static_cast<float>(m.descender) / 64.f / k_base_size;
    line_height_ = static_cast<float>(m.height) / 64.f / k_base_size;
}

FontAtlas::~FontAtlas() {
    // Before the library: closing that frees the faces still open in it, and this handle would
    // dangle.
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
    if (impl_ && impl_->lib) FT_Done_FreeType(impl_->lib);
}

bool FontAtlas::has_glyph(uint32_t cp) const {
    return face_ && FT_Get_Char_Index(static_cast<FT_Face>(face_), cp) != 0;
}

// A code point that fails is remembered in missing_, so it is neither rendered nor logged again.
const FontGlyph* FontAtlas::glyph(uint32_t cp) {
    if (auto it = glyphs_.find(cp); it != glyphs_.end()) return &it->second;
    if (!face_ || missing_.count(cp)) return nullptr;
    Rendered r = render(static_cast<FT_Face>(face_), cp);
    if (!r.found) {
        missing_[cp] = true;
        return nullptr;
    }
    return place(cp, r);
}

// Fills rows from left to right, leaving one clear texel after each glyph and below each row. A
// glyph with no bitmap takes no room and is kept with an empty rectangle.
const FontGlyph* FontAtlas::place(uint32_t cp, const Rendered& r) {
    FontGlyph g;
    g.advance = r.advance;
    if (r.bitmap) {
        const int w = r.w, h = r.h;
        // At pen_x_ 1000, a glyph 40 wide needs 1041 of 1024 texels, so a new row starts; if the
        // old one began at 0 and was 47 high, the new one begins at 48.
        if (pen_x_ + w + 1 > k_texture_size) {
            pen_x_ = 0;
            pen_y_ += row_h_ + 1;
            row_h_ = 0;
        }
        if (pen_y_ + h + 1 > k_texture_size) {
            log_error("font: glyph atlas full");
            missing_[cp] = true;
            return nullptr;
        }
        uint8_t* dst = texture_->mutable_pixels();
        for (int y = 0; y < h; ++y)
            std::memcpy(dst + static_cast<size_t>(pen_y_ + y) * k_texture_size + pen_x_,
                        r.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(w), static_cast<size_t>(w));
        g.x = pen_x_;
        g.y = pen_y_;
        g.w = w;
        g.h = h;
        g.left = r.left;
        g.top = r.top;
        pen_x_ += w + 1;
        row_h_ = std::max(row_h_, h);
        texture_->touch({g.x - 1, g.y - 1, w + 2, h + 2});  // with the clear texels around it
    }
    // Entries are not erased, and unordered_map keeps them in place as it grows, so the pointer
    // stays good while the atlas lives.
    return &glyphs_.emplace(cp, g).first->second;
}

float FontAtlas::kerning(uint32_t left, uint32_t right, float px) const {
    FT_Face face = static_cast<FT_Face>(face_);
    if (!face || !FT_HAS_KERNING(face)) return 0;
    FT_Vector k{0, 0};
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_UNSCALED, &k) !=
        0)
        return 0;
    return static_cast<float>(k.x) / static_cast<float>(face->units_per_EM) * px;
}

// For example U+2764 followed by U+FE0F asks the emoji font first, while alone it asks this font
// first.
FontAtlas::Source FontAtlas::source(uint32_t cp, uint32_t next, const EmojiAtlas* emoji) const {
    bool pictograph = cp >= 0x1F000 || next == 0xFE0F;
    if (pictograph && emoji && emoji->has_glyph(cp)) return Source::Emoji;
    if (has_glyph(cp)) return Source::Font;
    if (emoji && emoji->has_glyph(cp)) return Source::Emoji;
    return Source::None;
}

float FontAtlas::line_width(std::string_view utf8, float px) {
    float w = 0;
    uint32_t prev = 0;
    std::vector<uint32_t> cps = detail::code_points(utf8);
    for (size_t i = 0; i < cps.size(); ++i) {
        uint32_t cp = cps[i];
        // Skipped without touching prev, so the letters on either side still kern as neighbours.
        if (is_joiner(cp)) continue;
        Source src = source(cp, i + 1 < cps.size() ? cps[i + 1] : 0, &EmojiAtlas::shared());
        if (src == Source::Font) {
            const FontGlyph* g = glyph(cp);
            if (!g) continue;
            if (prev) w += kerning(prev, cp, px);
            w += g->advance * scale(px);
            prev = cp;
        } else if (src == Source::Emoji) {
            // A picture takes 1.1 em, 44 pixels at 40, and ends the kerning pair.
            w += px * 1.1f;
            prev = 0;
        }
    }
    return w;
}

// Text with no newline, even empty, is one line, and a trailing newline adds an empty one. Two
// lines at 100 pixels with the header's default metrics are 117 + 117 = 234 high.
Vec2 FontAtlas::measure(std::string_view utf8, float px) {
    float w = 0;
    int lines = 1;
    size_t start = 0;
    while (true) {
        size_t nl = utf8.find('\n', start);
        w = std::max(w, line_width(utf8.substr(start, nl == std::string_view::npos ? nl : nl - start), px));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
        ++lines;
    }
    float h = (ascender_ - descender_) * px + static_cast<float>(lines - 1) * line_height_ * px;
    return {w, h};
}

}  // namespace eng
