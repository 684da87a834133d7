#include "platform/core/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

namespace {

FileRead failed(FileRead::Status s, std::string why) {
    FileRead r;
    r.status = s;
    r.error = std::move(why);
    return r;
}

struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

FileRead read_regular_file(const std::string& path, size_t max_bytes) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer. It is
    // cleared again once the file is known to be regular (it means nothing there anyway).
    Fd f{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (f.fd < 0) {
        const int e = errno;
        if (e == ENOENT || e == ENOTDIR) return failed(FileRead::Status::Missing, "does not exist");
        return failed(FileRead::Status::Unreadable, std::string("cannot be opened: ") + std::strerror(e));
    }
    struct stat st {};
    if (::fstat(f.fd, &st) != 0)
        return failed(FileRead::Status::Unreadable, std::string("cannot be examined: ") + std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return failed(FileRead::Status::NotRegular, "is a folder, not a file");
    if (!S_ISREG(st.st_mode)) return failed(FileRead::Status::NotRegular, "is not a regular file");
    if (static_cast<unsigned long long>(st.st_size) > max_bytes)
        return failed(FileRead::Status::TooLarge, "is larger than " + std::to_string(max_bytes) + " bytes");
    const int flags = ::fcntl(f.fd, F_GETFL);
    if (flags >= 0) ::fcntl(f.fd, F_SETFL, flags & ~O_NONBLOCK);

    FileRead r;
    r.text.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(f.fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return failed(FileRead::Status::Unreadable, std::string("cannot be read: ") + std::strerror(errno));
        }
        if (n == 0) break;
        // A file that grows while it is read is refused at the limit, not read without end.
        if (r.text.size() + static_cast<size_t>(n) > max_bytes)
            return failed(FileRead::Status::TooLarge, "is larger than " + std::to_string(max_bytes) + " bytes");
        r.text.append(buf, static_cast<size_t>(n));
    }
    r.status = FileRead::Status::Ok;
    return r;
}

}  // namespace eng
