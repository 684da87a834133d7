// Which blob shadows may fall on each 16x16-pixel tile of the view, so that a pixel tests only
// the few shadows whose volume covers its tile instead of every shadow in view (on a software
// rasteriser that loop was most of the frame). Private to platform/render.
//
// The lists are packed for the lit shader as an RGBA8 picture: each tile is k_texels_per_tile
// texels in a row, the first byte the count, then up to k_max_per_tile shadow indices.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace eng {

class ShadowTiles {
public:
    static constexpr int k_tile_size = 16;
    static constexpr int k_texels_per_tile = 4;
    static constexpr int k_max_per_tile = k_texels_per_tile * 4 - 1;

    // Empties the lists for a view of w x h pixels.
    void reset(int w, int h);
    // Shadow `index` covers whatever its volume's corners (world points) enclose on screen;
    // a corner behind the camera makes it cover the whole view. A tile whose list is full
    // keeps the shadows added first (the caller adds the nearest first).
    void add(int index, const Vec3* corners, int corner_count, const Mat4& view_proj);

    int tiles_x() const { return tiles_x_; }
    int tiles_y() const { return tiles_y_; }
    // Tile (x, y) counted from the bottom left, as gl_FragCoord is.
    int count(int x, int y) const { return texels_[offset(x, y)]; }
    int index(int x, int y, int k) const { return texels_[offset(x, y) + 1 + static_cast<size_t>(k)]; }
    // The packed picture: tiles_x() * k_texels_per_tile wide, tiles_y() high.
    const uint8_t* texels() const { return texels_.data(); }

private:
    size_t offset(int x, int y) const {
        return (static_cast<size_t>(y) * static_cast<size_t>(tiles_x_) + static_cast<size_t>(x)) * k_texels_per_tile *
               4;
    }
    int w_ = 0, h_ = 0, tiles_x_ = 0, tiles_y_ = 0;
    std::vector<uint8_t> texels_;
};

}  // namespace eng
