/*
 * Loads a map of integers in open() through parse(), answers reads from that map, and writes all
 * of it back through serialise() and write_file() after a change. set_int() writes immediately
 * unless a Batch is alive; then it only raises batch_changed_, and the outermost Batch writes when
 * it ends. With an empty path no write is tried. The result of the latest write stays in
 * last_write_ok_.
 */
#include "platform/prefs/prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/log.h"

namespace eng {

namespace fs = std::filesystem;

Prefs& prefs() {
    static Prefs p;
    return p;
}

std::string Prefs::default_path() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A variable that is set but empty counts as unset. With no usable HOME either, the path
    // becomes relative to the working directory.
    if (xdg && *xdg) return (fs::path(xdg) / "chainroll" / "prefs.json").string();
    const char* home = std::getenv("HOME");
    return (fs::path(home && *home ? home : ".") / ".local" / "share" / "chainroll" / "prefs.json").string();
}

bool Prefs::parse(std::string_view text, std::map<std::string, int32_t, std::less<>>& out, std::string& error) {
    out.clear();
    // The last argument turns exceptions off, so bad text comes back as a discarded value.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    if (!j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    for (auto& [k, v] : j.items()) {
        // Even 1.0 and true are refused, since the library stores them as a float and a boolean.
        if (!v.is_number_integer()) {
            error = "value of '" + k + "' is not an integer";
            return false;
        }
        auto n = v.get<int64_t>();
        // Large unsigned values must be caught before the signed test: 18446744073709551615 turns
        // into -1 as int64_t and would pass it.
        if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
            error = "value of '" + k + "' is out of range";
            return false;
        }
        if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) {
            error = "value of '" + k + "' is out of range";
            return false;
        }
        out[k] = static_cast<int32_t>(n);
    }
    return true;
}

std::string Prefs::serialise(const std::map<std::string, int32_t, std::less<>>& values) {
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : values) j[k] = v;
    return j.dump(1) + "\n";
}

void Prefs::open(std::string path) {
    path_ = std::move(path);
    values_.clear();
    last_write_ok_ = true;
    if (path_.empty()) return;
    std::error_code ec;
    // A missing file is the normal first start, not an error.
    if (!fs::exists(path_, ec)) return;
    std::ifstream in(path_, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    if (!in.good() && !in.eof()) error = "cannot be read";
    if (error.empty() && parse(ss.str(), values_, error)) return;
    // parse() may have stored the keys that came before the bad one, and these must not survive.
    values_.clear();
    std::string bad = path_ + ".bad";
    // Moving the file away keeps it from being replaced by the next write.
    fs::rename(path_, bad, ec);
    log_error("preferences: " + path_ + " " + error + "; moved aside to " + bad + ", starting with defaults");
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
    // The map already holds the value, so reads inside a batch see it before the file does.
    if (batch_depth_ > 0) {
        batch_changed_ = true;
        return;
    }
    if (!path_.empty()) last_write_ok_ = write_file();
}

Prefs::Batch::~Batch() {
    // Batches can nest: when an inner one ends, the depth goes from 2 to 1 and the write is left
    // to the outer one.
    if (--prefs_.batch_depth_ > 0 || !prefs_.batch_changed_) return;
    prefs_.batch_changed_ = false;
    if (!prefs_.path_.empty()) prefs_.last_write_ok_ = prefs_.write_file();
}

// Whole-file write: temporary file in the same folder, fsync, rename over, fsync the folder.
bool Prefs::write_file() {
    fs::path target(path_);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // The temporary file sits beside the target because rename replaces a file atomically only
    // within one file system.
    std::string tmp = path_ + ".tmp";
    std::string data = serialise(values_);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log_error("preferences: cannot write " + tmp + ": " + std::strerror(errno));
        return false;
    }
    size_t off = 0;
    while (off < data.size()) {
        ssize_t n = ::write(fd, data.data() + off, data.size() - off);
        if (n < 0) {
            // A signal arrived before any byte was written, so the same call is repeated.
            if (errno == EINTR) continue;
            log_error("preferences: write failed: " + std::string(std::strerror(errno)));
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        // write() may take only part of the data: if 60 of 100 bytes went out, the next call
        // starts at 60 and asks for 40.
        off += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the real name on an
    // incomplete file.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        log_error("preferences: cannot flush " + tmp);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path_.c_str()) != 0) {
        log_error("preferences: cannot replace " + path_ + ": " + std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    // Syncing the folder makes the rename itself durable. A failure here is not reported, because
    // the new file is already in place.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace eng
