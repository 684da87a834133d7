// Makes the game's application icon from a picture the game drew itself (docs/screenshot.png,
// written by `chainroll --offscreen --shots`): a square around the ball and its chain, with
// rounded corners, box-filtered down to each size the desktop asks for.
//   make_icon SHOT.png X Y SIDE OUT_DIR SIZE...   -> OUT_DIR/SIZExSIZE.png
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/render/image.h"

namespace {

// The square (x, y, side) of the shot, with its corners cut round (anti-aliased over a pixel).
eng::Image crop_rounded(const eng::Image& shot, int x0, int y0, int side) {
    // Nothing here checks bounds. The caller must pass a square that lies wholly inside the shot,
    // as main does before calling.
    eng::Image out;
    out.width = out.height = side;
    out.rgba.resize(static_cast<size_t>(side) * side * 4);
    const float r = side * 0.18f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const uint8_t* src = &shot.rgba[(static_cast<size_t>(y0 + y) * shot.width + (x0 + x)) * 4];
            uint8_t* dst = &out.rgba[(static_cast<size_t>(y) * side + x) * 4];
            // (cx, cy) is the point nearest the pixel centre in the square inset by r, so d grows
            // only near the border. With side 100, r is 18: pixel (0, 0) has d of about 24.7 and
            // cover 0, while (50, 0) has d 17.5 and cover 1, so the straight edges stay opaque.
            const float cx = std::clamp(x + 0.5f, r, side - r), cy = std::clamp(y + 0.5f, r, side - r);
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            const float cover = std::clamp(r - d + 0.5f, 0.f, 1.f);
            // Colour is kept even where cover is 0; only alpha carries the cut.
            std::copy(src, src + 3, dst);
            dst[3] = static_cast<uint8_t>(std::lround(src[3] * cover));
        }
    return out;
}

// Area-averaged down-scaling, weighting colour by alpha so the cut corners do not darken.
eng::Image scaled(const eng::Image& in, int size) {
    eng::Image out;
    out.width = out.height = size;
    out.rgba.resize(static_cast<size_t>(size) * size * 4);
    // One ratio serves both axes because the input is square. It is at least 1, since main refuses
    // sizes above the side.
    const double k = static_cast<double>(in.width) / size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double acc[4] = {0, 0, 0, 0}, area = 0;
            // Source pixels that are only partly under the target pixel are visited too, and
            // weighted by their overlap. Going from 5 to 2, k is 2.5: target 0 takes columns 0, 1,
            // 2 with weights 1, 1, 0.5 and target 1 takes 2, 3, 4 with 0.5, 1, 1. The min stops a
            // rounded-up end from reading past the last row.
            for (int sy = static_cast<int>(y * k); sy < std::min(in.height, static_cast<int>(std::ceil((y + 1) * k))); ++sy)
                for (int sx = static_cast<int>(x * k); sx < std::min(in.width, static_cast<int>(std::ceil((x + 1) * k))); ++sx) {
                    const double wx = std::min<double>(sx + 1, (x + 1) * k) - std::max<double>(sx, x * k);
                    const double wy = std::min<double>(sy + 1, (y + 1) * k) - std::max<double>(sy, y * k);
                    const double w = std::max(0.0, wx) * std::max(0.0, wy);
                    const uint8_t* p = &in.rgba[(static_cast<size_t>(sy) * in.width + sx) * 4];
                    const double a = p[3] / 255.0;
                    for (int c = 0; c < 3; ++c) acc[c] += p[c] * a * w;
                    acc[3] += a * w;
                    area += w;
                }
            uint8_t* d = &out.rgba[(static_cast<size_t>(y) * size + x) * 4];
            // Dividing by the summed alpha undoes the weighting: half opaque white and half clear
            // gives colour 255 with alpha 128. A fully clear pixel has no sum to divide by and
            // becomes black.
            for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(acc[3] > 0 ? std::lround(acc[c] / acc[3]) : 0);
            d[3] = static_cast<uint8_t>(std::lround(255.0 * acc[3] / std::max(area, 1e-9)));
        }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 7) {
        std::fprintf(stderr, "usage: make_icon SHOT.png X Y SIDE OUT_DIR SIZE...\n");
        return 2;
    }
    eng::Image shot;
    std::string error;
    if (!eng::read_png(argv[1], shot, &error)) {
        std::fprintf(stderr, "make_icon: %s\n", error.c_str());
        return 1;
    }
    // Text that is not a number reads as 0, so a bad side is refused below.
    const int x = std::atoi(argv[2]), y = std::atoi(argv[3]), side = std::atoi(argv[4]);
    if (side <= 0 || x < 0 || y < 0 || x + side > shot.width || y + side > shot.height) {
        std::fprintf(stderr, "make_icon: the square %d,%d,%d is not inside the %dx%d picture\n", x, y, side,
                     shot.width, shot.height);
        return 1;
    }
    const eng::Image square = crop_rounded(shot, x, y, side);
    std::filesystem::create_directories(argv[5]);
    // Each size is scaled from the full crop, not from the previous result, so their order does
    // not affect the pictures. Files written before a failure stay.
    for (int i = 6; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size <= 0 || size > side) {
            std::fprintf(stderr, "make_icon: size %s must be 1..%d\n", argv[i], side);
            return 1;
        }
        const std::string out = std::string(argv[5]) + "/" + std::to_string(size) + "x" + std::to_string(size) + ".png";
        if (!eng::write_png(out, scaled(square, size), &error)) {
            std::fprintf(stderr, "make_icon: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
