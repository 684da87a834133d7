#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/prefs/store_files.h"

namespace eng::store_files {

StoreLock::Result StoreLock::acquire(const std::string& store_path, std::string& error) {
    release();
    const std::string lock_path = store_path + ".lock";
    std::error_code ec;
    std::filesystem::create_directories(store_folder(store_path), ec);
    // The holder removes the lock file when it lets go, so a file locked here may already be
    // gone from its name: then the lock is on nothing, and a new file is tried.
    for (int tries = 0; tries < 8; ++tries) {
        if (std::string kind = non_regular_kind(lock_path); !kind.empty()) {
            error = lock_path + " is " + kind;
            return Result::Failed;
        }
        int fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
        if (fd < 0) {
            error = "cannot open " + lock_path + ": " + std::strerror(errno);
            return Result::Failed;
        }
        struct stat own {}, named {};
        if (::fstat(fd, &own) != 0 || !S_ISREG(own.st_mode)) {
            ::close(fd);
            error = lock_path + " is not a regular file";
            return Result::Failed;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int e = errno;
            ::close(fd);
            if (e == EWOULDBLOCK) return Result::InUse;
            error = "cannot lock " + lock_path + ": " + std::strerror(e);
            return Result::Failed;
        }
        if (::lstat(lock_path.c_str(), &named) == 0 && named.st_dev == own.st_dev && named.st_ino == own.st_ino) {
            fd_ = fd;
            path_ = lock_path;
            return Result::Held;
        }
        ::close(fd);
    }
    error = "cannot lock " + lock_path + ": it keeps being replaced";
    return Result::Failed;
}

void StoreLock::release() {
    if (fd_ < 0) return;
    // Only the empty file a lock makes is removed: a file of that name holding anything is not ours.
    struct stat own {}, named {};
    if (::fstat(fd_, &own) == 0 && own.st_size == 0 && ::lstat(path_.c_str(), &named) == 0 &&
        named.st_dev == own.st_dev && named.st_ino == own.st_ino)
        ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
    path_.clear();
}

}  // namespace eng::store_files
