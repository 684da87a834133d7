#include "platform/prefs/prefs.h"

#include <cstdlib>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/prefs/store_files.h"

namespace eng {

namespace fs = std::filesystem;
using store_files::StoreLock;
using store_files::StoreRead;

Prefs& prefs() {
    static Prefs p;
    return p;
}

Prefs::Prefs() : lock_(std::make_unique<StoreLock>()) {}
Prefs::~Prefs() = default;

std::string Prefs::default_path() {
    // Relative values are not locations: they would put the store wherever the game was started.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return (fs::path(xdg) / "chainroll" / "prefs.json").string();
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return (fs::path(home) / ".local" / "share" / "chainroll" / "prefs.json").string();
    return {};
}

void Prefs::open_default() {
    std::string path = default_path();
    if (path.empty())
        log_error("preferences: no folder to keep them in (neither XDG_DATA_HOME nor HOME is an absolute path); "
                  "playing without saving progress");
    open(std::move(path));
}

void Prefs::close() {
    lock_->release();
    values_.clear();
    saving_ = false;
    last_write_ok_ = true;
}

void Prefs::open(std::string path) {
    close();
    path_ = std::move(path);
    if (path_.empty()) return;
    const std::string without_saving = "; playing without saving progress";

    // Anything but a regular file is left alone: not read, not locked beside, not replaced.
    if (std::string kind = store_files::non_regular_kind(path_); !kind.empty()) {
        log_error("preferences: " + path_ + " is " + kind + ", not a preference file; left as it is" + without_saving);
        return;
    }
    // So is a regular file that is not the game's (a text file, a program, a JSON array given
    // to --prefs): it is looked at before anything is made beside it, and again under the lock.
    if (std::string why = not_a_store(store_files::read_store(path_)); !why.empty()) {
        leave_foreign(why);
        return;
    }
    std::string error;
    switch (lock_->acquire(path_, error)) {
        case StoreLock::Result::Held:
            break;
        case StoreLock::Result::InUse:
            log_error("preferences: " + path_ + " is in use by another instance of the game; this one reads it and plays "
                      "without saving progress");
            break;
        case StoreLock::Result::Failed:
            log_error("preferences: " + error + without_saving);
            break;
    }
    const bool writer = lock_->held();

    StoreRead r = store_files::read_store(path_);
    std::string problem;
    std::vector<std::string> dropped;
    if (std::string why = not_a_store(r); !why.empty()) {
        leave_foreign(why);
        lock_->release();
        return;
    }
    switch (r.kind) {
        case StoreRead::Kind::Missing:
            saving_ = writer;
            break;
        case StoreRead::Kind::NotRegular:
            log_error("preferences: " + path_ + " is " + r.detail + ", not a preference file; left as it is" +
                      without_saving);
            break;
        case StoreRead::Kind::Unreadable:
            log_error("preferences: " + path_ + " cannot be read (" + r.detail + "); left as it is" + without_saving);
            break;
        case StoreRead::Kind::TooLarge:
            problem = "is larger than " + std::to_string(store_files::k_max_store_bytes >> 20) + " MB";
            break;
        case StoreRead::Kind::Read:
            if (!parse(r.text, values_, problem, &dropped)) {
                problem = "is " + problem;
                break;
            }
            saving_ = writer;
            break;
    }
    if (!dropped.empty()) keep_readable_entries(r.text, dropped);
    if (!problem.empty()) set_aside(r, problem);
    if (saving_) store_files::remove_stale_temporaries(path_);
    // The lock means "this instance writes the store": let go of it when this one does not.
    if (!saving_) lock_->release();
}

// Why a file that was read is not the game's store, neither whole nor damaged, and must be
// left alone; empty when it is one, or may be one (see StoreRead::store_like).
std::string Prefs::not_a_store(const StoreRead& r) {
    if (r.kind == StoreRead::Kind::TooLarge && !r.store_like)
        return "larger than " + std::to_string(store_files::k_max_store_bytes >> 20) + " MB";
    if (r.kind != StoreRead::Kind::Read || r.store_like) return {};
    std::map<std::string, int32_t, std::less<>> values;
    std::string why;
    return parse(r.text, values, why) ? std::string() : why;  // an object behind a byte-order mark reads
}

void Prefs::leave_foreign(const std::string& why) {
    values_.clear();
    saving_ = false;
    log_error("preferences: " + path_ + " is not a preference file (" + why +
              "); left as it is, starting with defaults; playing without saving progress");
}

// Entries that are not 32-bit integers were left out: say which, and keep the file as it was in
// a backup before the store is rewritten without them.
void Prefs::keep_readable_entries(const std::string& original, const std::vector<std::string>& dropped) {
    std::string names;
    for (auto& d : dropped) names += (names.empty() ? "" : ", ") + d;
    const size_t n = values_.size();
    const std::string kept =
        "preferences: " + path_ + ": kept " + std::to_string(n) + (n == 1 ? " entry" : " entries") + ", dropped " + names;
    if (!saving_) {
        log_error(kept);
        return;
    }
    std::string backup, error;
    if (!store_files::keep_copy(path_, original, backup, error)) {
        // Saving would replace the only copy of what was dropped.
        saving_ = false;
        log_error(kept + "; no backup could be made (" + error + "); playing without saving progress");
        return;
    }
    log_error(kept + "; the original file is kept as " + backup);
    last_write_ok_ = write_file();
}

// A file that is not a store: moved aside to a numbered backup by the instance that writes the
// store, and the store starts empty; left where it is by any other, and by one that cannot move it.
void Prefs::set_aside(const store_files::StoreRead& seen, const std::string& problem) {
    values_.clear();
    const std::string what = "preferences: " + path_ + " " + problem;
    std::string backup, error;
    if (!lock_->held()) {
        log_error(what + "; left as it is, starting with defaults; playing without saving progress");
    } else if (store_files::move_aside(path_, seen, backup, error)) {
        saving_ = true;
        log_error(what + "; moved aside to " + backup + ", starting with defaults");
    } else {
        saving_ = false;
        log_error(what + "; it could not be moved aside (" + error +
                  ") and is left as it is, starting with defaults; playing without saving progress");
    }
}

int32_t Prefs::get_int(std::string_view key, int32_t def) const {
    auto it = values_.find(key);
    return it == values_.end() ? def : it->second;
}

bool Prefs::has_key(std::string_view key) const { return values_.find(key) != values_.end(); }

void Prefs::set_int(std::string_view key, int32_t value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;  // the file already says so
    values_[std::string(key)] = value;
    if (batch_depth_ > 0) {
        batch_changed_ = true;
        return;
    }
    if (saving_) last_write_ok_ = write_file();
}

Prefs::Batch::~Batch() {
    if (--prefs_.batch_depth_ > 0 || !prefs_.batch_changed_) return;
    prefs_.batch_changed_ = false;
    if (prefs_.saving_) prefs_.last_write_ok_ = prefs_.write_file();
}

bool Prefs::write_file() {
    std::string error;
    if (store_files::write_whole(path_, serialise(values_), error)) return true;
    log_error("preferences: " + error);
    return false;
}

}  // namespace eng
