/*
 * Reads single pixels of an Image and moves whole images to and from PNG files. Writing uses
 * libpng's row interface on a temporary file that replaces the target only once complete; reading
 * uses its simplified interface, which reports errors by return value instead of a jump.
 */
#include "platform/render/image.h"

#include <png.h>

#include <cstdio>
#include <filesystem>

namespace eng {

uint32_t Image::pixel(int x, int y) const {
    // Outside the picture the result is 0, the same value as a fully transparent black pixel.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    // Widened to size_t before multiplying so large pictures do not overflow int. In a picture 10
    // wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

namespace {
void fail(std::string* error, std::string msg) {
    if (error) *error = std::move(msg);
}

// libpng reports errors by longjmp; these helpers keep no C++ objects with destructors
// alive across the jump.
bool write_rows(FILE* f, const Image& img, const char** why) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return *why = "out of memory", false;
    png_infop info = png_create_info_struct(png);
    // A libpng error in the calls below lands here a second time. png and info are not changed
    // after setjmp, so both still hold their values for the cleanup.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        *why = "libpng failed to write";
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, img.width, img.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < img.height; ++y)
        png_write_row(png, const_cast<png_bytep>(img.rgba.data() + static_cast<size_t>(y) * img.width * 4));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
}  // namespace

bool write_png(const std::string& path, const Image& image, std::string* error) {
    // write_rows reads height rows of width * 4 bytes unchecked, so the buffer size must match
    // exactly.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        fail(error, "no picture to write");
        return false;
    }
    // Written beside the target and renamed, so a reader never sees half a file.
    std::string tmp = path + ".part";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        fail(error, "cannot write " + path);
        return false;
    }
    const char* why = nullptr;
    bool ok = write_rows(f, image, &why);
    // fclose comes first so that it runs even after a failed write; it also flushes, so a full
    // disk may show up only here.
    ok = (std::fclose(f) == 0) && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(tmp, path, ec);
    if (!ok || ec) {
        std::filesystem::remove(tmp, ec);
        fail(error, "cannot write " + path + (why ? std::string(": ") + why : std::string()));
        return false;
    }
    return true;
}

bool read_png(const std::string& path, Image& out, std::string* error) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) {
        fail(error, "cannot read " + path + ": " + img.message);
        return false;
    }
    img.format = PNG_FORMAT_RGBA;
    Image result;
    result.width = static_cast<int>(img.width);
    result.height = static_cast<int>(img.height);
    // The size depends on img.format, which is why the format is set first: 4 bytes per pixel for
    // RGBA.
    result.rgba.resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, result.rgba.data(), 0, nullptr)) {
        fail(error, "cannot read " + path + ": " + img.message);
        png_image_free(&img);
        return false;
    }
    // Assigned only on success, so a failed read leaves the caller's image as it was.
    out = std::move(result);
    return true;
}

}  // namespace eng
