#include "platform/app/data_folder.h"

#include <fstream>
#include <system_error>

namespace eng {

namespace fs = std::filesystem;

// The folder without a trailing separator ("a/b/.." -> "a", not "a/").
static fs::path normal(const fs::path& p) {
    fs::path n = p.lexically_normal();
    return n.has_filename() || !n.has_parent_path() ? n : n.parent_path();
}

static bool holds_scene(const fs::path& folder) {
    std::error_code ec;
    return !folder.empty() && fs::is_regular_file(folder / "scene" / "Game.json", ec);
}

fs::path find_data_folder(const fs::path& exe_dir) {
    if (exe_dir.empty()) return {};
    // A build folder: the marker names the source tree relative to the build, so the pair
    // can move together (an absolute path would tie the build to where it was configured).
    std::ifstream marker(exe_dir / k_data_marker);
    std::string line;
    if (marker && std::getline(marker, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        const fs::path rel(line);
        if (!line.empty() && rel.is_relative() && holds_scene(exe_dir / rel))
            return normal(exe_dir / rel);
    }
    // An install: bin/ and share/chainroll/ side by side under one prefix.
    const fs::path installed = normal(exe_dir / ".." / "share" / "chainroll");
    if (holds_scene(installed)) return installed;
    return {};
}

fs::path executable_folder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);  // absent in the browser build
    if (ec || exe.empty()) return {};
    return exe.parent_path();
}

std::string default_scene_path() {
    const fs::path data = find_data_folder(executable_folder());
    if (!data.empty()) return (data / "scene" / "Game.json").string();
    return "scene/Game.json";
}

}  // namespace eng
