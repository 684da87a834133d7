// An RGBA8 picture in memory (row 0 at the top) and PNG output through libpng.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, straight alpha, top row first

    bool empty() const { return rgba.empty(); }
    // The pixel at (x, y) from the top left, as 0xRRGGBBAA.
    uint32_t pixel(int x, int y) const;
};

// Writes the image as a PNG; false with a message on failure (the file is then removed,
// never left half written).
bool write_png(const std::string& path, const Image& image, std::string* error = nullptr);
// Reads a PNG into RGBA8 (tests compare screenshots); false with a message on failure.
bool read_png(const std::string& path, Image& out, std::string* error = nullptr);

}  // namespace eng
