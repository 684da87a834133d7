/*
 * Works the folder out from the environment on each call, without creating it; an unset, empty or
 * relative value is passed over.
 */
#include "platform/core/cache_folder.h"

#include <cstdlib>

namespace eng {

std::filesystem::path cache_folder() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "chainroll";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::filesystem::path(home) / ".cache" / "chainroll";
    return {};
}

}  // namespace eng
