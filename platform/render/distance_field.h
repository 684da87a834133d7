// Signed distance fields from anti-aliased coverage, for the text atlas. FreeType's own
// distance-field renderers measure to the outline's curves and cost about 2 ms a glyph; this
// takes the ordinary anti-aliased bitmap, seeds each edge pixel with its sub-pixel distance
// from the coverage, and runs an exact Euclidean distance transform (lower envelope of
// parabolas, column then row passes): about 0.05 ms a glyph, within a fifth of a pixel of the
// outline's field near the edge, where the shader reads it.
#pragma once
#include <cstdint>
#include <vector>

namespace eng {

// coverage: w x h bytes (0 outside, 255 inside), rows `pitch` bytes apart, top row first.
// Returns (w + 2 * spread) x (h + 2 * spread) bytes, the glyph in the middle, in FreeType's
// encoding: 128 on the edge, plus 128 / spread per pixel inside, minus outside, clamped.
std::vector<uint8_t> distance_field_from_coverage(const uint8_t* coverage, int pitch, int w, int h, int spread);

}  // namespace eng
