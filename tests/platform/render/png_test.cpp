// PNG output: what is written reads back the same, and a failed write leaves nothing behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/image.h"

namespace {

using namespace eng;
namespace fs = std::filesystem;

// Writes a small picture to the temporary folder, reads it back and compares size, bytes and pixel
// values, then checks that impossible writes and reads return false. Both directions report
// through a bool and an optional error string.
TEST(Png, RoundTripsPixels) {
    Image img;
    img.width = 3;
    img.height = 2;
    img.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 40, 0, 0, 0, 0, 255, 255, 255, 255};
    fs::path p = fs::temp_directory_path() / "chainroll_png_test.png";
    std::string error;
    ASSERT_TRUE(write_png(p.string(), img, &error)) << error;
    Image back;
    ASSERT_TRUE(read_png(p.string(), back, &error)) << error;
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.rgba, img.rgba);
    EXPECT_EQ(back.pixel(0, 0), 0xff0000ffu);
    EXPECT_EQ(back.pixel(0, 1), 0x0a141e28u);
    EXPECT_EQ(back.pixel(5, 5), 0u) << "outside the picture";
    fs::remove(p);
}

TEST(Png, FailuresAreReportedAndLeaveNoFile) {
    Image img;
    img.width = 2;
    img.height = 2;
    // Two by two pixels at four bytes each make 16 bytes, so this picture is valid and only the
    // absent folder can make the first write fail.
    img.rgba.assign(16, 128);
    std::string error;
    fs::path dir = fs::temp_directory_path() / "chainroll_no_such_dir";
    EXPECT_FALSE(write_png((dir / "shot.png").string(), img, &error));
    EXPECT_FALSE(error.empty());
    // The name with .part added is checked too, so a partly written file left under that name
    // would fail the test.
    EXPECT_FALSE(fs::exists(dir / "shot.png.part"));

    Image wrong = img;
    wrong.rgba.resize(3);  // does not match the size it claims
    fs::path p = fs::temp_directory_path() / "chainroll_png_wrong.png";
    EXPECT_FALSE(write_png(p.string(), wrong, &error));
    EXPECT_FALSE(fs::exists(p));

    Image out;
    EXPECT_FALSE(read_png((dir / "missing.png").string(), out, &error));
}

}  // namespace
