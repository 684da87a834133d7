// The tile lists that tell each pixel which blob shadows to test.
#include <gtest/gtest.h>

#include "platform/render/shadow_tiles.h"

namespace {

using namespace eng;

// A view-projection that maps world x, y in -1..1 straight onto the view (w = 1).
const Mat4 k_flat{1};

// The corners of a world rectangle at z = 0 (what ShadowTiles sees of a volume).
std::vector<Vec3> rect(float x0, float y0, float x1, float y1) { return {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}}; }

TEST(ShadowTiles, AShadowIsListedOnTheTilesItsVolumeCoversOnly) {
    ShadowTiles t;
    t.reset(160, 320);  // 10 x 20 tiles
    ASSERT_EQ(t.tiles_x(), 10);
    ASSERT_EQ(t.tiles_y(), 20);
    // x -1..-0.5 is pixels 0..40 (tiles 0..2); y 0.5..1 is pixels 240..320 (tiles 15..19).
    auto c = rect(-1, 0.5f, -0.5f, 1);
    t.add(7, c.data(), 4, k_flat);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool inside = x <= 2 && y >= 15;
            ASSERT_EQ(t.count(x, y), inside ? 1 : 0) << x << "," << y;
            if (inside) {
                EXPECT_EQ(t.index(x, y, 0), 7);
            }
        }
    // Wholly off screen: listed nowhere.
    auto off = rect(1.5f, -0.2f, 2, 0.2f);
    t.add(8, off.data(), 4, k_flat);
    EXPECT_EQ(t.count(9, 10), 0);
}

TEST(ShadowTiles, AVolumeReachingBehindTheCameraCoversTheWholeView) {
    ShadowTiles t;
    t.reset(64, 64);
    // A perspective-like matrix whose w is the z of the point: a corner at z < 0 is behind.
    Mat4 m{1};
    m[2][3] = 1, m[3][3] = 0;
    std::vector<Vec3> c = {{0, 0, 1}, {0.1f, 0, 1}, {0, 0.1f, -1}};
    t.add(3, c.data(), 3, m);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(t.count(x, y), 1);
}

TEST(ShadowTiles, AFullTileKeepsTheShadowsAddedFirst) {
    ShadowTiles t;
    t.reset(16, 16);
    auto c = rect(-1, -1, 1, 1);
    for (int i = 0; i < ShadowTiles::k_max_per_tile + 5; ++i) t.add(i, c.data(), 4, k_flat);
    ASSERT_EQ(t.count(0, 0), ShadowTiles::k_max_per_tile);
    for (int k = 0; k < ShadowTiles::k_max_per_tile; ++k) EXPECT_EQ(t.index(0, 0, k), k);
    t.reset(16, 16);
    EXPECT_EQ(t.count(0, 0), 0) << "reset empties the lists";
}

}  // namespace
