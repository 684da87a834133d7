// Lays out a text for drawing: the one layout of the screen UI's text and of 3D text, so both
// place glyphs, kerning, lines and emoji pictures alike. Private to platform/render.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace eng {

class FontAtlas;
class EmojiAtlas;
class Texture;

struct TextQuad {
    Vec2 min, max;        // in the text's own units (pixels of `size`), y up
    Vec2 uv_min, uv_max;  // GL texture coordinates of min and max in its atlas
    bool picture = false; // an emoji from the emoji atlas, else a distance-field glyph
    // A picture's texture: the emoji atlas' as the picture was laid out (the atlas may
    // outgrow it later in the same text).
    const Texture* texture = nullptr;
};

// Lines split at '\n', each aligned within the block by align.x (0 left .. 1 right); the
// block's top-left corner is pos - align * block size + (0, block height), so align (0, 0)
// puts the block's bottom-left at pos. Pictures sit on the baseline, one em high; a code
// point neither atlas has (or a picture that no longer fits its atlas) advances the pen only.
// pixels_per_unit: drawable pixels per unit of `size`, which picks the size pictures are
// kept at (0: unknown, the emoji font's full size). Appends to out.
void layout_text(FontAtlas& font, EmojiAtlas* emoji, std::string_view utf8, float size, Vec2 pos, Vec2 align,
                 std::vector<TextQuad>& out, float pixels_per_unit = 0);

}  // namespace eng
