// Numbered backups of stores the game could not use: "<store>.bad.1", ".bad.2", ... Each new
// one takes the next number, so no backup is ever written over; the oldest beyond the last
// k_kept_backups are removed.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/prefs/store_files.h"

namespace eng::store_files {

namespace fs = std::filesystem;

namespace {

// The numbers of the backups beside the store.
std::vector<long> backup_numbers(const std::string& path) {
    std::vector<long> numbers;
    const std::string prefix = fs::path(path).filename().string() + ".bad.";
    std::error_code ec;
    for (fs::directory_iterator it(store_folder(path), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        long n = 0;
        const char* first = name.data() + prefix.size();
        const char* last = name.data() + name.size();
        auto r = std::from_chars(first, last, n);
        if (r.ec == std::errc() && r.ptr == last && n > 0) numbers.push_back(n);
    }
    return numbers;
}

// Creates the next backup file (O_EXCL: a name already taken by anything is passed over).
int reserve_backup(const std::string& path, std::string& backup, long& number) {
    number = 1;
    for (long n : backup_numbers(path)) number = std::max(number, n + 1);
    for (int tries = 0; tries < 64; ++tries, ++number) {
        backup = path + ".bad." + std::to_string(number);
        int fd = ::open(backup.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

void remove_old_backups(const std::string& path, long newest) {
    for (long n : backup_numbers(path)) {
        if (n > newest - k_kept_backups) continue;
        const std::string old = path + ".bad." + std::to_string(n);
        std::error_code ec;
        if (fs::symlink_status(old, ec).type() == fs::file_type::regular) ::unlink(old.c_str());
    }
}

}  // namespace

bool move_aside(const std::string& path, const StoreRead& seen, std::string& backup, std::string& error) {
    long number = 0;
    int fd = reserve_backup(path, backup, number);
    if (fd < 0) {
        error = "cannot create a backup beside it: " + std::string(std::strerror(errno));
        return false;
    }
    ::close(fd);
    // Only the regular file that was looked at is renamed, never what may have taken its place.
    struct stat now {};
    if (::lstat(path.c_str(), &now) != 0 || !S_ISREG(now.st_mode) || now.st_dev != seen.dev || now.st_ino != seen.ino) {
        ::unlink(backup.c_str());
        error = "it changed while it was being looked at";
        return false;
    }
    if (::rename(path.c_str(), backup.c_str()) != 0) {
        error = std::strerror(errno);
        ::unlink(backup.c_str());
        return false;
    }
    sync_store_folder(path);
    remove_old_backups(path, number);
    return true;
}

bool keep_copy(const std::string& path, std::string_view bytes, std::string& backup, std::string& error) {
    long number = 0;
    int fd = reserve_backup(path, backup, number);
    if (fd < 0) {
        error = "cannot create a backup beside it: " + std::string(std::strerror(errno));
        return false;
    }
    if (!write_bytes(fd, bytes) || ::fsync(fd) != 0) {
        error = "cannot write " + backup + ": " + std::strerror(errno);
        ::close(fd);
        ::unlink(backup.c_str());
        return false;
    }
    ::close(fd);
    sync_store_folder(path);
    remove_old_backups(path, number);
    return true;
}

}  // namespace eng::store_files
