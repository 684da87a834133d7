/*
 * Compares the preference file's stat fields with those from the previous call and has the page
 * save on a difference. The last look is kept in function statics, so the process should pass one
 * path throughout.
 */
#include "platform/app/web/storage_sync.h"

#include <emscripten/emscripten.h>
#include <sys/stat.h>

namespace eng {

namespace {

EM_JS(void, save_stored_files, (), {
    if (Module.chainrollSaveStorage) Module.chainrollSaveStorage();
});

struct Seen {
    bool exists = false;
    ino_t inode = 0;
    // A file renamed over the old one normally brings another inode, which shows even when size
    // and time match.
    off_t size = 0;
    long long modified_ns = 0;
    bool operator==(const Seen&) const = default;
};

Seen look(const std::string& path) {
    struct stat st {};
    Seen s;
    // A missing file gives the default Seen, so its removal counts as a change.
    if (::stat(path.c_str(), &st) != 0) return s;
    s.exists = true;
    s.inode = st.st_ino;
    s.size = st.st_size;
    s.modified_ns = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return s;
}

}  // namespace

void sync_storage_after_frame(const std::string& prefs_path) {
    static bool first = true;
    static Seen last;
    const Seen now = look(prefs_path);
    if (first) {
        // What the page read back at start is what is stored already, unless the start wrote.
        first = false;
        last = now;
        save_stored_files();
        return;
    }
    if (now == last) return;
    last = now;
    save_stored_files();
}

}  // namespace eng
