// A 2D batcher for the screen UI, drawn over the 3D scene each frame. Coordinates are pixels
// of the 540x960 reference view with the origin at the bottom left (the same space as
// Touch::position); the back end maps them into the letterboxed window. Colours are straight
// alpha; shapes, pictures and text of the same texture share one draw call.
//
// Recording works with no GL context (headless runs and tests inspect what was recorded).
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace eng {

class Texture;
class FontAtlas;
class EmojiAtlas;

struct Vertex2D {
    Vec2 pos;
    Vec2 uv;      // texture coordinates (mode 0, 1); position relative to the centre (mode 2)
    Color color;  // straight alpha
    Vec4 params;  // x: mode (0 texture, 1 distance-field glyph, 2 rounded rectangle);
                  // glyph: y edge offset (outline), z softness; rounded: y, z half size, w radius
};

struct Draw2D {
    const Texture* texture = nullptr;  // nullptr: untextured (white)
    uint32_t first_index = 0;
    uint32_t index_count = 0;
    Vec4 clip{0, 0, 0, 0};  // min x, min y, max x, max y; all 0: no clip
};

class Canvas2D {
public:
    Canvas2D();
    // A filled rectangle; corner_radius > 0 rounds its corners (anti-aliased).
    void rect(Vec2 min, Vec2 max, const Color& c, float corner_radius = 0);
    // Part uv0..uv1 of a texture over the rectangle; v goes up (uv (0, 0) is the texture's
    // bottom-left corner). A null texture draws the colour alone.
    void image(Vec2 min, Vec2 max, Vec2 uv0, Vec2 uv1, const Texture* texture, const Color& c);
    // An emoji glyph over the rectangle (stretched to it), tinted; uv0..uv1 pick a part of
    // the glyph, v up. False (nothing drawn) when the emoji font lacks the code point.
    bool emoji(Vec2 min, Vec2 max, uint32_t code_point, const Color& tint, Vec2 uv0 = {0, 0}, Vec2 uv1 = {1, 1});
    // Text in DejaVu Sans Bold of em height `size`. `pos` is the anchor point and `align`
    // picks which point of the text block sits on it: (0, 0) bottom-left, (0.5, 0.5)
    // centre, (1, 1) top-right. Lines split at '\n'; each line is aligned by align.x within
    // the block. Code points the font lacks are drawn from the emoji atlas when it has them.
    // outline > 0 draws an outline of that many pixels around the glyphs in outline_color.
    void text(Vec2 pos, std::string_view utf8, float size, const Color& c, Vec2 align = {0, 0}, float outline = 0,
              const Color& outline_color = Color::black());
    // Width and height of the block text() would draw.
    static Vec2 measure_text(std::string_view utf8, float size);

    // Everything drawn until the matching pop_clip is cut to the rectangle (nested clips
    // intersect).
    void push_clip(Vec2 min, Vec2 max);
    void pop_clip();

    void clear();
    bool empty() const { return indices_.empty(); }
    // True when an opaque rectangle recorded since clear() covers the whole view (a loading
    // screen): nothing behind the screen UI can be seen, so the 3D view need not be drawn.
    bool covers_view() const { return covers_view_; }
    // The first index of the last such rectangle: what was recorded before it is hidden.
    uint32_t hidden_before() const { return hidden_before_; }
    // The colour of that rectangle (its quad is the six indices from hidden_before()).
    const Color& cover_color() const { return cover_color_; }
    const std::vector<Vertex2D>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<Draw2D>& draws() const { return draws_; }

    // Drawable pixels per view pixel (the renderer sets it each frame): emoji pictures are
    // kept at the size they are drawn at. 0: unknown, the emoji font's full size.
    float pixels_per_unit = 0;
    // Font and emoji sources (the shared atlases unless a test swaps them).
    FontAtlas* font = nullptr;
    EmojiAtlas* emoji_atlas = nullptr;

private:
    void quad(Vec2 min, Vec2 max, Vec2 uv_min, Vec2 uv_max, const Color& c, const Vec4& params, const Texture* texture);
    void begin_draw(const Texture* texture);
    std::vector<Vertex2D> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Draw2D> draws_;
    std::vector<Vec4> clips_;
    bool covers_view_ = false;
    uint32_t hidden_before_ = 0;
    Color cover_color_;
};

}  // namespace eng
