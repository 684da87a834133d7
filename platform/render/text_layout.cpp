/*
 * Turns a string into textured quads appended to out, with y pointing up. The whole block is
 * measured first to place its top left corner, then each line is walked with a pen that advances
 * along the baseline. For each code point the font decides whether a glyph or an emoji picture
 * supplies the quad.
 */
#include "platform/render/text_layout.h"

#include "platform/render/emoji_atlas.h"
#include "platform/render/font_atlas.h"
#include "platform/render/utf8_reader.h"

namespace eng {

void layout_text(FontAtlas& font, EmojiAtlas* emoji, std::string_view utf8, float size, Vec2 pos, Vec2 align,
                 std::vector<TextQuad>& out, float pixels_per_unit) {
    if (!font.ok() || size <= 0 || utf8.empty()) return;
    const Vec2 block = font.measure(utf8, size);
    const float left = pos.x - align.x * block.x;
    // With align.y at 0 the block's bottom sits at pos.y, at 1 its top does: a height of 20 at 0.5
    // puts the top 10 above.
    const float top = pos.y - align.y * block.y + block.y;
    const float s = font.scale(size);
    const float tex = static_cast<float>(FontAtlas::k_texture_size);
    float baseline = top - font.ascender(size);
    size_t start = 0;
    // Using <= lets text that ends in a newline finish with an empty last line.
    while (start <= utf8.size()) {
        const size_t nl = utf8.find('\n', start);
        const std::string_view line =
            utf8.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        // Shorter lines shift inside the block by the same alignment: at 1, a 60 wide line in a
        // 100 wide block starts 40 further right.
        float pen = left + align.x * (block.x - font.line_width(line, size));
        uint32_t prev = 0;
        const std::vector<uint32_t> cps = detail::code_points(line);
        for (size_t i = 0; i < cps.size(); ++i) {
            const uint32_t cp = cps[i];
            if (FontAtlas::is_joiner(cp)) continue;
            // The next code point is passed along because the choice can depend on it, with 0 at
            // the line's end.
            const auto src = font.source(cp, i + 1 < cps.size() ? cps[i + 1] : 0, emoji);
            const FontGlyph* g = src == FontAtlas::Source::Font ? font.glyph(cp) : nullptr;
            if (g) {
                if (prev) pen += font.kerning(prev, cp, size);
                // An empty glyph such as a space skips the quad but still moves the pen.
                if (g->w > 0) {
                    TextQuad q;
                    q.min = {pen + g->left * s, baseline + (g->top - static_cast<float>(g->h)) * s};
                    q.max = {q.min.x + static_cast<float>(g->w) * s, baseline + g->top * s};
                    // The quad's bottom takes the larger v, since the glyph's rows run top down.
                    q.uv_min = {static_cast<float>(g->x) / tex, static_cast<float>(g->y + g->h) / tex};
                    q.uv_max = {static_cast<float>(g->x + g->w) / tex, static_cast<float>(g->y) / tex};
                    out.push_back(q);
                }
                pen += g->advance * s;
                prev = cp;
            } else if (src == FontAtlas::Source::Emoji) {
                if (const EmojiGlyph* e = emoji->glyph(cp, size * pixels_per_unit)) {
                    const float h = size, w = size * e->aspect();
                    const float y0 = baseline + font.descender(size) * 0.6f;
                    TextQuad q;
                    q.min = {pen + size * 0.05f, y0};
                    q.max = {q.min.x + w, y0 + h};
                    // The atlas' rows run top down; GL's t runs up the picture.
                    q.uv_min = {e->uv_min.x, 1 - e->uv_min.y};
                    q.uv_max = {e->uv_max.x, 1 - e->uv_max.y};
                    q.picture = true;
                    q.texture = &emoji->texture();
                    out.push_back(q);
                }
                pen += size * 1.1f;
                // Clearing prev stops kerning across a picture.
                prev = 0;
            }
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
        baseline -= font.line_height(size);
    }
}

}  // namespace eng
