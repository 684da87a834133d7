#include "platform/render/emoji_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/core/log.h"
#include "platform/render/font_atlas.h"

namespace eng {

struct EmojiAtlas::Impl {
    FT_Library lib = nullptr;
};

// Made once and never destroyed (see the font atlas' instance()).
EmojiAtlas& detail::emoji_atlas_instance() {
    static EmojiAtlas* atlas =
        new EmojiAtlas(find_font_file("Noto Color Emoji", "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", /*colour=*/true));
    return *atlas;
}

EmojiAtlas& EmojiAtlas::shared() {
    detail::finish_text_warm_up();
    return detail::emoji_atlas_instance();
}

EmojiAtlas::EmojiAtlas(const std::string& font_path)
    : impl_(std::make_unique<Impl>()), texture_(std::make_unique<Texture>(k_texture_width, k_texture_height)) {
    // Only the glyphs written are ever uploaded: the rest of the 8 MB costs no memory.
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
}

EmojiAtlas::~EmojiAtlas() {
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
    if (impl_ && impl_->lib) FT_Done_FreeType(impl_->lib);
}

bool EmojiAtlas::has_glyph(uint32_t cp) const {
    return face_ && FT_Get_Char_Index(static_cast<FT_Face>(face_), cp) != 0;
}

const EmojiGlyph* EmojiAtlas::glyph(uint32_t cp) {
    if (auto it = glyphs_.find(cp); it != glyphs_.end()) return &it->second;
    if (!face_ || missing_.count(cp)) return nullptr;
    FT_Face face = static_cast<FT_Face>(face_);
    FT_UInt index = FT_Get_Char_Index(face, cp);
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_COLOR) != 0 ||
        face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_BGRA) {
        missing_[cp] = true;
        return nullptr;
    }
    const FT_Bitmap& bm = face->glyph->bitmap;
    int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    // One pixel of clear border keeps linear filtering from bleeding neighbours in.
    if (pen_x_ + w + 2 > k_texture_width) {
        pen_x_ = 0;
        pen_y_ += row_h_ + 2;
        row_h_ = 0;
    }
    if (w <= 0 || h <= 0 || pen_y_ + h + 2 > k_texture_height) {
        if (w > 0) log_error("emoji: atlas full");
        missing_[cp] = true;
        return nullptr;
    }
    uint8_t* dst = texture_->mutable_pixels();
    int ox = pen_x_ + 1, oy = pen_y_ + 1;
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = bm.buffer + y * bm.pitch;
        uint8_t* row = dst + (static_cast<size_t>(oy + y) * k_texture_width + ox) * 4;
        for (int x = 0; x < w; ++x) {
            // Premultiplied BGRA to premultiplied RGBA.
            row[x * 4 + 0] = src[x * 4 + 2];
            row[x * 4 + 1] = src[x * 4 + 1];
            row[x * 4 + 2] = src[x * 4 + 0];
            row[x * 4 + 3] = src[x * 4 + 3];
        }
    }
    EmojiGlyph g;
    g.x = ox;
    g.y = oy;
    g.w = w;
    g.h = h;
    const float tw = static_cast<float>(k_texture_width), th = static_cast<float>(k_texture_height);
    g.uv_min = {static_cast<float>(ox) / tw, 1.f - static_cast<float>(oy + h) / th};
    g.uv_max = {static_cast<float>(ox + w) / tw, 1.f - static_cast<float>(oy) / th};
    pen_x_ += w + 2;
    row_h_ = std::max(row_h_, h);
    texture_->touch({ox - 1, oy - 1, w + 2, h + 2});  // with its clear border
    return &glyphs_.emplace(cp, g).first->second;
}

}  // namespace eng
