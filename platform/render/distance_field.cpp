/*
 * Turns a coverage bitmap into a signed distance field by running two squared distance transforms,
 * one towards the inside and one towards the outside, and subtracting their roots. The bitmap is
 * first copied into grids padded by the spread on each side. Each transform is a pass over columns
 * and then one over rows, both using the one-dimensional Line::transform().
 */
#include "platform/render/distance_field.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace eng {

namespace {

constexpr float k_far = 1e20f;

// Squared distance transform of one line of n samples `stride` apart, in place (Felzenszwalb
// and Huttenlocher): each sample becomes min over r of (q - r)^2 + f(r).
struct Line {
    // v lists the samples whose parabolas form the lower envelope, and parabola v[k] is the lowest
    // from z[k] to z[k + 1]. That takes one more bound than there are samples.
    std::vector<float> out, z;
    std::vector<int> v;
    explicit Line(int n) : out(static_cast<size_t>(n)), z(static_cast<size_t>(n) + 1), v(static_cast<size_t>(n)) {}

    void transform(float* f, int n, int stride) {
        auto at = [&](int i) { return f[static_cast<std::ptrdiff_t>(i) * stride]; };
        int k = 0;
        v[0] = 0;
        z[0] = -k_far;
        z[1] = k_far;
        for (int q = 1; q < n; ++q) {
            const float fq = at(q) + static_cast<float>(q) * static_cast<float>(q);
            auto meet = [&](int r) {
                return (fq - (at(r) + static_cast<float>(r) * static_cast<float>(r))) / static_cast<float>(2 * (q - r));
            };
            float s = meet(v[static_cast<size_t>(k)]);
            // A parabola whose range would start at or after the new meeting point is hidden and
            // is dropped. For f = {0, 9, 0}, sample 1 enters at 5, then sample 2 meets it at -3,
            // removes it and meets sample 0 at 1. The result is {0, 1, 0}.
            while (k > 0 && s <= z[static_cast<size_t>(k)]) {
                --k;
                s = meet(v[static_cast<size_t>(k)]);
            }
            ++k;
            v[static_cast<size_t>(k)] = q;
            z[static_cast<size_t>(k)] = s;
            z[static_cast<size_t>(k) + 1] = k_far;
        }
        for (int q = 0, j = 0; q < n; ++q) {
            while (z[static_cast<size_t>(j) + 1] < static_cast<float>(q)) ++j;
            const int r = v[static_cast<size_t>(j)];
            // Goes to a separate buffer because later samples may still need the old f(r).
            out[static_cast<size_t>(q)] = static_cast<float>((q - r) * (q - r)) + at(r);
        }
        for (int q = 0; q < n; ++q) f[static_cast<std::ptrdiff_t>(q) * stride] = out[static_cast<size_t>(q)];
    }
};

// The column pass leaves squared vertical distances, to which the row pass adds the horizontal
// part. One Line sized for the longer side serves both.
void transform_2d(std::vector<float>& grid, int w, int h) {
    Line line(std::max(w, h));
    for (int x = 0; x < w; ++x) line.transform(grid.data() + x, h, w);
    for (int y = 0; y < h; ++y) line.transform(grid.data() + static_cast<std::ptrdiff_t>(y) * w, w, 1);
}

}  // namespace

std::vector<uint8_t> distance_field_from_coverage(const uint8_t* coverage, int pitch, int w, int h, int spread) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    spread = std::max(spread, 1);
    const int W = w + 2 * spread, H = h + 2 * spread;
    const size_t n = static_cast<size_t>(W) * static_cast<size_t>(H);
    // Squared distances to the nearest inside point (`to_inside`) and outside point
    // (`to_outside`). A partly covered pixel lies about (0.5 - coverage) pixels from the edge.
    std::vector<float> to_inside(n, k_far), to_outside(n, 0.f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float a = static_cast<float>(coverage[static_cast<std::ptrdiff_t>(y) * pitch + x]) / 255.f;
            const size_t i = static_cast<size_t>(y + spread) * static_cast<size_t>(W) + static_cast<size_t>(x + spread);
            if (a >= 1.f) {
                to_inside[i] = 0;
                to_outside[i] = k_far;
            } else if (a > 0.f) {
                // Coverage 0.75 gives d = -0.25: the pixel counts as inside, 0.25 from the edge,
                // so to_outside gets 0.0625. At 0.5 both stay 0 and the field reads 128.
                const float d = 0.5f - a;
                to_inside[i] = d > 0 ? d * d : 0;
                to_outside[i] = d < 0 ? d * d : 0;
            }
        }
    transform_2d(to_inside, W, H);
    transform_2d(to_outside, W, H);
    std::vector<uint8_t> field(n);
    const float per_pixel = 128.f / static_cast<float>(spread);
    for (size_t i = 0; i < n; ++i) {
        const float signed_distance = std::sqrt(to_outside[i]) - std::sqrt(to_inside[i]);  // inside positive
        // Clamping also takes care of the huge distances left when no pixel is inside. With a
        // spread of 8, one pixel inside gives 128 + 16 = 144.
        field[i] = static_cast<uint8_t>(std::clamp(std::lround(128.f + signed_distance * per_pixel), 0L, 255L));
    }
    return field;
}

}  // namespace eng
