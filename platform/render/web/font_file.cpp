// The browser build's fonts are packed with the page (tools/web/pack_fonts.py) in /fonts,
// under the file names they have on Debian.
#include <filesystem>
#include <string>

#include "platform/render/emoji_atlas.h"

namespace eng {

std::string find_font_file(const char*, const char* debian_path, bool) {
    const std::string packed = "/fonts/" + std::filesystem::path(debian_path).filename().string();
    std::error_code ec;
    return std::filesystem::is_regular_file(packed, ec) ? packed : std::string();
}

}  // namespace eng
