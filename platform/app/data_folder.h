// Where the game's data (the scene folder) is, found from the executable's own place so the
// game runs the same from its build folder, from an install prefix and from any working folder.
//   installed:  <prefix>/bin/chainroll          -> <prefix>/share/chainroll
//   built:      <build>/chainroll + a marker file beside it (k_data_marker) that names the
//               source tree relative to the build folder, so a moved clone still finds it.
#pragma once
#include <filesystem>
#include <string>

namespace eng {

// The marker a build writes beside its executables: one line, the data folder relative to it.
inline constexpr const char* k_data_marker = "chainroll-data-folder";

// The folder holding scene/Game.json for an executable in exe_dir; empty when there is none.
std::filesystem::path find_data_folder(const std::filesystem::path& exe_dir);
// The folder of the running executable (empty where the system does not say).
std::filesystem::path executable_folder();
// The scene a run loads without --scene: the data folder's scene/Game.json, else
// scene/Game.json from the working folder.
std::string default_scene_path();

}  // namespace eng
