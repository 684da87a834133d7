// Reading a file the game did not make itself (the store, the scene and its includes, cache
// entries): only a regular file is read, and opening never waits. A FIFO, a device or a
// directory put where such a file belongs is refused at once instead of blocking the start
// in open() or reading without end.
#pragma once
#include <cstddef>
#include <string>

namespace eng {

struct FileRead {
    enum class Status { Ok, Missing, NotRegular, TooLarge, Unreadable };
    Status status = Status::Missing;
    std::string text;   // the whole file when status is Ok
    std::string error;  // why not, in words, for messages ("is not a regular file")
    bool ok() const { return status == Status::Ok; }
};

// Reads the whole file at `path` when it is a regular file of at most max_bytes. Symlinks
// are followed (the game's data may be linked in); what they point at must be regular.
FileRead read_regular_file(const std::string& path, size_t max_bytes);

}  // namespace eng
