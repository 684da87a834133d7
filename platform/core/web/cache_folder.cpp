#include "platform/core/cache_folder.h"

namespace eng {

// The browser build keeps no start-up cache: WebGL has no program binaries and the fonts are
// packed with the page at known places.
std::filesystem::path cache_folder() { return {}; }

}  // namespace eng
