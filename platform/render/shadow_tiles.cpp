/*
 * Bins shadows into screen tiles: reset sizes and clears the lists for a view, then each add
 * projects one volume and appends its index to the tiles under its bounding rectangle.
 */
#include "platform/render/shadow_tiles.h"

#include <algorithm>
#include <cmath>

namespace eng {

void ShadowTiles::reset(int w, int h) {
    w_ = std::max(w, 1), h_ = std::max(h, 1);
    // Rounds up so a partial tile at the edge still gets a list: 100 pixels make 7 tiles.
    tiles_x_ = (w_ + k_tile_size - 1) / k_tile_size;
    tiles_y_ = (h_ + k_tile_size - 1) / k_tile_size;
    texels_.assign(static_cast<size_t>(tiles_x_) * static_cast<size_t>(tiles_y_) * k_texels_per_tile * 4, 0);
}

void ShadowTiles::add(int index, const Vec3* corners, int corner_count, const Mat4& view_proj) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    bool behind = false;
    for (int i = 0; i < corner_count; ++i) {
        Vec4 c = view_proj * Vec4(corners[i], 1);
        // Dividing by a w that is zero or negative would give meaningless screen bounds, so the
        // full tile range below stays in force.
        if (c.w <= 1e-4f) {
            behind = true;
            break;
        }
        float x = c.x / c.w, y = c.y / c.w;
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    int tx0 = 0, ty0 = 0, tx1 = tiles_x_ - 1, ty1 = tiles_y_ - 1;
    if (!behind) {
        if (x1 < -1 || x0 > 1 || y1 < -1 || y0 > 1) return;
        // NDC to pixels (origin bottom left).
        auto tile = [](float ndc, int size) {
            return static_cast<int>(std::floor(((ndc * 0.5f + 0.5f) * static_cast<float>(size)) / k_tile_size));
        };
        tx0 = std::max(tile(x0, w_), 0), tx1 = std::min(tile(x1, w_), tiles_x_ - 1);
        ty0 = std::max(tile(y0, h_), 0), ty1 = std::min(tile(y1, h_), tiles_y_ - 1);
    }
    for (int y = ty0; y <= ty1; ++y)
        for (int x = tx0; x <= tx1; ++x) {
            uint8_t* t = texels_.data() + offset(x, y);
            // Dropping the extra index keeps the write inside this tile's 16 bytes.
            if (t[0] >= k_max_per_tile) continue;
            t[1 + t[0]] = static_cast<uint8_t>(index);
            ++t[0];
        }
}

}  // namespace eng
