// The game's folder for what it keeps between runs only to start faster (compiled shader
// programs, where the fonts are): $XDG_CACHE_HOME/chainroll, else ~/.cache/chainroll. Anything
// in it may be deleted at any time.
#pragma once
#include <filesystem>

namespace eng {

// Empty when neither variable names an absolute folder (nothing is kept then).
std::filesystem::path cache_folder();

}  // namespace eng
