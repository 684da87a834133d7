// Linked GL programs kept on disk between runs (program binaries: GL 4.1 or
// GL_ARB_get_program_binary, GLES 3.0), so a start does not wait for the GLSL compiler: on a
// software rasteriser a program loads in about 0.5 ms instead of compiling in about 7.
//
// A binary is found by a key made of the driver's names and version and the program's
// sources, so a driver update or a changed shader simply misses. Whatever the driver refuses
// (another driver's binary, a damaged file) is compiled afresh and stored again; the cache
// is only ever a shortcut. Private to platform/render.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/render/gl_api.h"

namespace eng {

class ProgramCache {
public:
    // Binaries live in `dir` (made on the first store); an empty dir turns the cache off.
    explicit ProgramCache(std::string dir = {}) : dir_(std::move(dir)) {}
    // "programs" in the game's cache folder (platform/core/cache_folder.h), else "" (off).
    static std::string default_dir();

    // The key of a program: the driver (vendor, renderer, version) and its sources.
    static uint64_t key(std::string_view driver, std::string_view header, std::string_view vs, std::string_view fs);

    bool enabled(const gl::Api& gl) const { return !dir_.empty() && gl.ProgramBinary && gl.GetProgramBinary; }
    // Asks for the binary to be retrievable; call before linking a program to be stored.
    void prepare_link(const gl::Api& gl, GLuint program) const;
    // Loads the stored binary into `program`; true when the driver took it and it is linked.
    bool load(const gl::Api& gl, GLuint program, uint64_t key) const;
    // Stores a linked program's binary (written to a temporary file, then renamed over).
    void store(const gl::Api& gl, GLuint program, uint64_t key) const;

    const std::string& dir() const { return dir_; }

private:
    std::string file(uint64_t key) const;
    std::string dir_;
};

}  // namespace eng
