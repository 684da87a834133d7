// Files the browser keeps: the preference folder is an IndexedDB-backed folder (mounted and
// read back by the page before the game starts, web/shell.js). Written files reach the
// browser's storage when the page saves the folder, which this asks for after any frame that
// replaced the preference file (it is written whole and renamed over, so the saved copy is
// always a whole one). Saves never overlap: one asked for during another runs after it.
#pragma once
#include <string>

namespace eng {

void sync_storage_after_frame(const std::string& prefs_path);

}  // namespace eng
