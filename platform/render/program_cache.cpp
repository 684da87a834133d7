#include "platform/render/program_cache.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/core/cache_folder.h"
#include "platform/core/regular_file.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// File layout: magic, layout version, binary format, binary length, key, then the binary.
constexpr char k_magic[4] = {'C', 'R', 'P', 'B'};
// Raise this when the header changes, so that older files are turned down.
constexpr uint32_t k_layout = 1;
// 24 bytes; the binary starts right after them.
constexpr size_t k_header = 4 + 4 + 4 + 4 + 8;
constexpr size_t k_max_binary = 16u << 20;  // no driver's program comes near this

uint64_t fnv1a(uint64_t h, std::string_view s) {
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h ^ 0xff;  // ends each part, so "ab" + "c" differs from "a" + "bc"
}

template <class T>
void put(std::vector<char>& out, T v) {
    const char* p = reinterpret_cast<const char*>(&v);
    out.insert(out.end(), p, p + sizeof v);
}
template <class T>
T take(const char* p) {
    T v;
    // Copied rather than cast, as the bytes need not be aligned for T.
    std::memcpy(&v, p, sizeof v);
    return v;
}

}  // namespace

std::string ProgramCache::default_dir() {
    const fs::path folder = cache_folder();
    return folder.empty() ? std::string() : (folder / "programs").string();
}

uint64_t ProgramCache::key(std::string_view driver, std::string_view header, std::string_view vs, std::string_view fs) {
    uint64_t h = 14695981039346656037ull;
    for (std::string_view part : {driver, header, vs, fs}) h = fnv1a(h, part);
    return h;
}

std::string ProgramCache::file(uint64_t key) const {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(key));
    return (fs::path(dir_) / name).string();
}

void ProgramCache::prepare_link(const gl::Api& gl, GLuint program) const {
    if (enabled(gl) && gl.ProgramParameteri) gl.ProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
}

bool ProgramCache::load(const gl::Api& gl, GLuint program, uint64_t key) const {
    if (!enabled(gl)) return false;
    // Anything but a regular file of a sane size at the entry's place (a folder, a FIFO) is a
    // miss, found without waiting.
    const FileRead entry = read_regular_file(file(key), k_header + k_max_binary);
    if (!entry.ok()) return false;
    const std::string& data = entry.text;
    if (data.size() < k_header) return false;
    if (std::memcmp(data.data(), k_magic, 4) != 0 || take<uint32_t>(data.data() + 4) != k_layout) return false;
    const auto format = take<uint32_t>(data.data() + 8);
    const auto length = take<uint32_t>(data.data() + 12);
    if (take<uint64_t>(data.data() + 16) != key || length != data.size() - k_header) return false;
    while (gl.GetError() != GL_NO_ERROR) {
    }
    gl.ProgramBinary(program, static_cast<GLenum>(format), data.data() + k_header, static_cast<GLsizei>(length));
    GLint linked = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
    while (gl.GetError() != GL_NO_ERROR) {
    }
    return linked == GL_TRUE;
}

void ProgramCache::store(const gl::Api& gl, GLuint program, uint64_t key) const {
    if (!enabled(gl)) return;
    GLint length = 0;
    gl.GetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0 || static_cast<size_t>(length) > k_max_binary) return;
    std::vector<char> binary(static_cast<size_t>(length));
    GLsizei got = 0;
    GLenum format = 0;
    gl.GetProgramBinary(program, length, &got, &format, binary.data());
    if (gl.GetError() != GL_NO_ERROR || got <= 0) return;
    std::vector<char> out(k_magic, k_magic + 4);
    put(out, k_layout);
    put(out, static_cast<uint32_t>(format));
    put(out, static_cast<uint32_t>(got));
    put(out, key);
    out.insert(out.end(), binary.begin(), binary.begin() + got);
    // A cache needs no fsync: a torn or empty file fails the checks above and is replaced.
    std::error_code ec;
    fs::create_directories(dir_, ec);
    const std::string target = file(key);
    const std::string tmp = target + "." + std::to_string(::getpid()) + ".tmp";
    // A fresh file: nothing already at the temporary name (a link, a FIFO) is opened.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return;
    bool written = true;
    for (size_t done = 0; written && done < out.size();) {
        const ssize_t n = ::write(fd, out.data() + done, out.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (!(n < 0 && errno == EINTR))
            written = false;
    }
    ::close(fd);
    if (written) fs::rename(tmp, target, ec);
    if (!written || ec) fs::remove(tmp, ec);
}

}  // namespace eng
