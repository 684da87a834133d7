// The file work behind the preference store: reading it without trusting what lies at its path,
// the lock that lets one instance of the game write it, numbered backups of files it could not
// use, and the whole-file write through a temporary file of its own.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace eng::store_files {

// No store the game writes comes near this; anything larger is not read.
constexpr size_t k_max_store_bytes = 1 << 20;
// How many backups of unusable stores are kept beside the store (the newest ones).
constexpr int k_kept_backups = 5;

// What lies at the store's path.
struct StoreRead {
    enum class Kind { Missing, Read, TooLarge, NotRegular, Unreadable };
    Kind kind = Kind::Missing;
    std::string text;    // Read: the whole file
    std::string detail;  // NotRegular: what it is ("a folder"); Unreadable: why
    dev_t dev = 0;       // Read, TooLarge: the file that was looked at
    ino_t ino = 0;
    // Read, TooLarge: whether the bytes could be the game's own store, whole or damaged: a JSON
    // object after leading whitespace, or nothing but NUL bytes (or nothing at all), which is
    // what a filesystem can leave of an interrupted write, or nothing but white space (a store
    // emptied by hand). Only such a file is ever moved aside.
    bool store_like = false;
};
// Never follows a symbolic link, never blocks (a FIFO), reads only a regular file and at most
// k_max_store_bytes of it (of a larger one, only its first bytes, to judge store_like).
StoreRead read_store(const std::string& path);
// The store_like judgement on the first bytes of a file; more_data: whether anything but
// NUL bytes may follow them.
bool looks_like_store(std::string_view head, bool more_data = false);
// "a folder", "a symbolic link", ... for anything at path that is not a regular file; empty
// when path is a regular file or nothing.
std::string non_regular_kind(const std::string& path);

// An advisory lock (flock) on "<store>.lock": the instance holding it is the one that writes
// the store. Held until release() or the end of the process; a crashed process loses it.
class StoreLock {
public:
    enum class Result { Held, InUse, Failed };
    StoreLock() = default;
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    ~StoreLock() { release(); }

    Result acquire(const std::string& store_path, std::string& error);
    // Removes the lock file (while still holding it, so no one can be left locking a file
    // that is gone) and lets go.
    void release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    std::string path_;
};

// Renames the store (the file read, seen.dev/ino, still at path) to the next numbered backup
// "<store>.bad.N"; earlier backups are kept, the oldest beyond k_kept_backups removed.
bool move_aside(const std::string& path, const StoreRead& seen, std::string& backup, std::string& error);
// Writes bytes (the store as it was read) to the next numbered backup.
bool keep_copy(const std::string& path, std::string_view bytes, std::string& backup, std::string& error);

// Writes data to path whole: a new temporary file of unique name beside it (O_EXCL, so nothing
// already there is opened), fsync, rename over path, fsync of the folder.
bool write_whole(const std::string& path, std::string_view data, std::string& error);
// Removes the temporary files that writes killed before their rename left beside the store
// (regular files only). Only the lock's holder may call it.
void remove_stale_temporaries(const std::string& path);

// Helpers shared by the store's files.
std::string store_folder(const std::string& path);  // the folder holding path ("." for a bare name)
void sync_store_folder(const std::string& path);    // fsync of that folder, so a rename in it lasts
bool write_bytes(int fd, std::string_view data);     // all of data, or false with errno set

}  // namespace eng::store_files
