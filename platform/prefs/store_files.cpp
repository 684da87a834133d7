#include "platform/prefs/store_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

namespace eng::store_files {

namespace fs = std::filesystem;

namespace {

std::string kind_of(mode_t mode) {
    if (S_ISREG(mode)) return {};
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISFIFO(mode)) return "a pipe (FIFO)";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

}  // namespace

std::string store_folder(const std::string& path) {
    fs::path p(path);
    return p.has_parent_path() ? p.parent_path().string() : ".";
}

void sync_store_folder(const std::string& path) {
    int dfd = ::open(store_folder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return;
    ::fsync(dfd);
    ::close(dfd);
}

bool write_bytes(int fd, std::string_view data) {
    size_t off = 0;
    while (off < data.size()) {
        ssize_t n = ::write(fd, data.data() + off, data.size() - off);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        off += static_cast<size_t>(n);
    }
    return true;
}

std::string non_regular_kind(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return {};
    return kind_of(st.st_mode);
}

namespace {

// How much of a file over the size limit is read to judge whether it could be a store.
constexpr size_t k_judged_head_bytes = 64 << 10;

// Reads from fd until its end or `limit` bytes; false on a read error (errno set).
bool read_up_to(int fd, std::string& out, size_t expected, size_t limit) {
    out.assign(std::min(expected + 1, limit), '\0');
    size_t got = 0;
    for (;;) {
        if (got == out.size()) {
            if (out.size() >= limit) break;
            out.resize(std::min(out.size() * 2, limit));
        }
        ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    out.resize(got);
    return true;
}

// Whether the file may hold anything but NUL bytes from offset on. A hole reads as NUL bytes;
// a filesystem that keeps no holes reports data everywhere, so the answer errs on "yes".
bool data_from(int fd, off_t offset) {
#ifdef SEEK_DATA
    return !(::lseek(fd, offset, SEEK_DATA) < 0 && errno == ENXIO);
#else
    (void)fd, (void)offset;
    return true;  // no hole queries here (the browser's files): data everywhere
#endif
}

}  // namespace

bool looks_like_store(std::string_view head, bool more_data) {
    const size_t first = head.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos && head[first] == '{') return true;
    if (more_data) return false;
    // Nothing but white space (a store emptied in an editor) or nothing but NUL bytes.
    return first == std::string_view::npos || head.find_first_not_of('\0') == std::string_view::npos;
}

StoreRead read_store(const std::string& path) {
    StoreRead r;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) r.kind = StoreRead::Kind::Unreadable, r.detail = std::strerror(errno);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.kind = StoreRead::Kind::NotRegular, r.detail = kind_of(st.st_mode);
        return r;
    }
    // Opened without following a link and without waiting: whatever took the file's place
    // since the lstat above is seen by fstat, not blocked on.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return r;
        if (errno == ELOOP) r.kind = StoreRead::Kind::NotRegular, r.detail = "a symbolic link";
        else r.kind = StoreRead::Kind::Unreadable, r.detail = std::strerror(errno);
        return r;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        r.kind = StoreRead::Kind::NotRegular, r.detail = kind_of(st.st_mode);
        ::close(fd);
        return r;
    }
    r.dev = st.st_dev, r.ino = st.st_ino;
    const auto size = static_cast<uint64_t>(st.st_size);
    // The size can change under us: read at most one byte past the limit, whatever fstat said;
    // of a file already over it, only its head.
    const bool oversized = size > k_max_store_bytes;
    std::string text;
    if (!read_up_to(fd, text, oversized ? k_judged_head_bytes : static_cast<size_t>(size),
                    oversized ? k_judged_head_bytes : k_max_store_bytes + 1)) {
        r.kind = StoreRead::Kind::Unreadable, r.detail = std::strerror(errno);
        ::close(fd);
        return r;
    }
    if (oversized || text.size() > k_max_store_bytes) {
        r.kind = StoreRead::Kind::TooLarge;
        r.store_like = looks_like_store(text, data_from(fd, static_cast<off_t>(text.size())));
        ::close(fd);
        return r;
    }
    ::close(fd);
    r.kind = StoreRead::Kind::Read;
    r.store_like = looks_like_store(text);
    r.text = std::move(text);
    return r;
}

namespace {

// "<store>.tmp.<pid>.<n>": unique among instances (pid) and among writes of one (n).
std::string temporary_name(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    const auto ns = std::chrono::steady_clock::now().time_since_epoch().count();
    return path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++) + "." +
           std::to_string(static_cast<unsigned>(ns) & 0xffffu);
}

}  // namespace

bool write_whole(const std::string& path, std::string_view data, std::string& error) {
    std::error_code ec;
    fs::create_directories(store_folder(path), ec);
    // O_EXCL: a name that is taken by anything at all (an old file, a link, a folder) is
    // passed over for the next one; nothing already there is opened or followed.
    std::string tmp;
    int fd = -1;
    for (int tries = 0; tries < 16 && fd < 0; ++tries) {
        tmp = temporary_name(path);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = "cannot create a temporary file beside " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!write_bytes(fd, data)) {
        error = "cannot write " + tmp + ": " + std::strerror(errno);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        error = "cannot flush " + tmp + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    // Only a regular file (or nothing) at the store's path is replaced.
    if (std::string kind = non_regular_kind(path); !kind.empty()) {
        error = path + " is " + kind + " now; it is left as it is";
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    sync_store_folder(path);
    return true;
}

void remove_stale_temporaries(const std::string& path) {
    const fs::path store(path);
    const std::string prefix = store.filename().string() + ".tmp.";
    std::error_code ec;
    for (fs::directory_iterator it(store_folder(path), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        std::error_code sec;
        if (fs::symlink_status(it->path(), sec).type() == fs::file_type::regular) ::unlink(it->path().c_str());
    }
}

}  // namespace eng::store_files
