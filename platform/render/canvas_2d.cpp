/*
 * Turns rectangles, pictures, emoji and text into one vertex list, one index list and a run of
 * batches that draw in recording order. All of them end in quad(), which has begin_draw() settle
 * the batch and then appends four vertices and six indices. Each vertex carries its mode in
 * params.x, so shapes can share a batch with glyphs or pictures. A batch ends when the texture or
 * the innermost clip changes. Everything accumulates until clear().
 */
#include "platform/render/canvas_2d.h"

#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/emoji_atlas.h"
#include "platform/render/text_layout.h"
#include "platform/render/font_atlas.h"
#include "platform/render/texture.h"
#include "platform/render/utf8_reader.h"

namespace eng {

namespace {
constexpr float k_mode_texture = 0, k_mode_glyph = 1, k_mode_shape = 2;
// Untextured shapes carry this as their "texture" so they join whatever batch is open.
const Texture* const k_any = reinterpret_cast<const Texture*>(1);

}  // namespace

Canvas2D::Canvas2D() : font(&FontAtlas::shared()), emoji_atlas(&EmojiAtlas::shared()) {}

// The vectors keep their capacity, so a reused canvas seldom allocates. Clips still open are
// dropped too.
void Canvas2D::clear() {
    vertices_.clear();
    indices_.clear();
    draws_.clear();
    clips_.clear();
    covers_view_ = false;
    hidden_before_ = 0;
}

// Only the last batch is a candidate, since joining an earlier one would draw the quad beneath
// what came between. Shape, texture A, shape, texture B under one clip makes two batches: the
// first three share A's.
void Canvas2D::begin_draw(const Texture* texture) {
    Vec4 clip = clips_.empty() ? Vec4{0} : clips_.back();
    if (!draws_.empty()) {
        Draw2D& d = draws_.back();
        if (d.clip == clip) {
            if (texture == k_any || d.texture == texture) return;
            // A batch of shapes alone takes on the first texture that comes along.
            if (d.texture == nullptr) {
                d.texture = texture;
                return;
            }
        }
    }
    Draw2D d;
    d.texture = texture == k_any ? nullptr : texture;
    d.first_index = static_cast<uint32_t>(indices_.size());
    d.clip = clip;
    draws_.push_back(d);
}

void Canvas2D::quad(Vec2 min, Vec2 max, Vec2 uv_min, Vec2 uv_max, const Color& c, const Vec4& params,
                    const Texture* texture) {
    // The negated comparisons also drop a NaN corner, and returning here leaves no empty batch
    // behind.
    if (c.a <= 0 || !(max.x > min.x) || !(max.y > min.y)) return;
    // Has to precede the index append: a new batch takes the current index count as its start.
    begin_draw(texture);
    uint32_t base = static_cast<uint32_t>(vertices_.size());
    vertices_.push_back({{min.x, min.y}, {uv_min.x, uv_min.y}, c, params});
    vertices_.push_back({{max.x, min.y}, {uv_max.x, uv_min.y}, c, params});
    vertices_.push_back({{max.x, max.y}, {uv_max.x, uv_max.y}, c, params});
    vertices_.push_back({{min.x, max.y}, {uv_min.x, uv_max.y}, c, params});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    draws_.back().index_count += 6;
}

void Canvas2D::rect(Vec2 min, Vec2 max, const Color& c, float corner_radius) {
    Vec2 half = (max - min) * 0.5f;
    // At most half the shorter side: a 100x40 box asked for radius 30 gets 20.
    float r = std::clamp(corner_radius, 0.f, std::min(half.x, half.y));
    const Vec4 clip = clips_.empty() ? Vec4{0} : clips_.back();
    const bool unclipped =
        clip == Vec4{0} || (clip.x <= 0 && clip.y <= 0 && clip.z >= k_view_width && clip.w >= k_view_height);
    // Transparency, rounded corners or a clip inside the view would let the scene show through, so
    // such rectangles do not count.
    if (c.a >= 1.f && r <= 0 && unclipped && min.x <= 0 && min.y <= 0 && max.x >= k_view_width &&
        max.y >= k_view_height) {
        covers_view_ = true;
        // Read before quad() appends, so it is this rectangle's own first index; a later cover
        // replaces it.
        hidden_before_ = static_cast<uint32_t>(indices_.size());
        cover_color_ = c;
    }
    // The shader cuts the rounded box out of the quad: uv is the offset from the centre.
    quad(min, max, -half, half, c, {k_mode_shape, half.x, half.y, r}, k_any);
}

void Canvas2D::image(Vec2 min, Vec2 max, Vec2 uv0, Vec2 uv1, const Texture* texture, const Color& c) {
    if (!texture) {
        rect(min, max, c);
        return;
    }
    // Textures keep their top row first, so GL's t runs down the picture: flip v.
    quad(min, max, {uv0.x, 1 - uv0.y}, {uv1.x, 1 - uv1.y}, c, {k_mode_texture, 0, 0, 0}, texture);
}

bool Canvas2D::emoji(Vec2 min, Vec2 max, uint32_t code_point, const Color& tint, Vec2 uv0, Vec2 uv1) {
    if (!emoji_atlas) return false;
    // The whole picture's size on screen when only a part of it is drawn over the rectangle.
    const float du = std::max(std::abs(uv1.x - uv0.x), 1e-3f), dv = std::max(std::abs(uv1.y - uv0.y), 1e-3f);
    // A 40x40 rectangle showing the left half of a picture needs it 80 wide: max(40 / 1, 40 /
    // 0.5), times pixels_per_unit.
    const float px = std::max(std::abs(max.y - min.y) / dv, std::abs(max.x - min.x) / du) * pixels_per_unit;
    // This may repack the atlas into a new texture, so texture() is read only afterwards. Draws
    // already recorded keep pointing at the old one, which the atlas holds until
    // release_retired().
    const EmojiGlyph* g = emoji_atlas->glyph(code_point, px);
    if (!g) return false;
    Vec2 a{lerp(g->uv_min.x, g->uv_max.x, uv0.x), lerp(g->uv_min.y, g->uv_max.y, uv0.y)};
    Vec2 b{lerp(g->uv_min.x, g->uv_max.x, uv1.x), lerp(g->uv_min.y, g->uv_max.y, uv1.y)};
    image(min, max, a, b, &emoji_atlas->texture(), tint);
    return true;
}

Vec2 Canvas2D::measure_text(std::string_view utf8, float size) { return FontAtlas::shared().measure(utf8, size); }

void Canvas2D::text(Vec2 pos, std::string_view utf8, float size, const Color& c, Vec2 align, float outline,
                    const Color& outline_color) {
    if (!font || !font->ok() || size <= 0 || utf8.empty()) return;
    // Reused between calls to save allocations, one per thread so that threads do not share it.
    static thread_local std::vector<TextQuad> quads;
    quads.clear();
    layout_text(*font, emoji_atlas, utf8, size, pos, align, quads, pixels_per_unit);
    const float s = font->scale(size);
    const Vec4 fill{k_mode_glyph, 0, static_cast<float>(FontAtlas::k_spread), 0};
    // Outline pass first (glyphs grown by the outline; pictures have none), then the fill.
    if (outline > 0) {
        const Vec4 grown{k_mode_glyph, outline / s, static_cast<float>(FontAtlas::k_spread), 0};
        // A whole pass of its own, so one letter's outline cannot cover its neighbour's fill.
        for (const TextQuad& q : quads)
            if (!q.picture) quad(q.min, q.max, q.uv_min, q.uv_max, outline_color, grown, &font->texture());
    }
    for (const TextQuad& q : quads) {
        // Pictures keep their own colours and take only the text's alpha.
        if (q.picture)
            quad(q.min, q.max, q.uv_min, q.uv_max, {1, 1, 1, c.a}, {k_mode_texture, 0, 0, 0}, q.texture);
        else
            quad(q.min, q.max, q.uv_min, q.uv_max, c, fill, &font->texture());
    }
}

void Canvas2D::push_clip(Vec2 min, Vec2 max) {
    Vec4 c{min.x, min.y, max.x, max.y};
    if (!clips_.empty()) {
        const Vec4& o = clips_.back();
        c = {std::max(c.x, o.x), std::max(c.y, o.y), std::min(c.z, o.z), std::min(c.w, o.w)};
    }
    // An empty intersection still clips everything away.
    if (c.z < c.x) c.z = c.x;
    // Clip 0..100 with 150..200 pushed inside gives 150..100, which becomes the zero-width
    // 150..150.
    if (c.w < c.y) c.w = c.y;
    // All zeros would mean no clip, so an empty clip at the origin becomes a tiny sliver.
    if (c == Vec4{0}) c = {0, 0, 1e-3f, 1e-3f};
    clips_.push_back(c);
}

// Recorded batches hold their own copy of the clip, so popping does not alter them.
void Canvas2D::pop_clip() {
    if (!clips_.empty()) clips_.pop_back();
}

}  // namespace eng
