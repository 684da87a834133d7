#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/core/cache_folder.h"
#include "platform/core/regular_file.h"
#include "platform/render/emoji_atlas.h"

extern char** environ;

namespace eng {

// Runs fc-match directly (no shell): the pattern is one argument, whatever it holds.
static std::string fc_match(const char* pattern) {
    int fds[2];
    // Close-on-exec, so that a child spawned at the same moment by another thread does not
    // inherit this pipe (its reader would wait for that child too); dup2 clears the flag on
    // the child's standard output.
    if (pipe2(fds, O_CLOEXEC) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
    const char* argv[] = {"fc-match", "-f", "%{file}", pattern, nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "fc-match", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    if (rc == 0) {
        char buf[512];
        ssize_t n;
        while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out.clear();
    }
    close(fds[0]);
    return out;
}

// Starting fc-match costs ~10 ms of a processor at every start, and its answer only changes
// when fonts are installed or removed.
std::filesystem::path font_answer_file(const char* pattern) {
    const std::filesystem::path folder = cache_folder();
    if (folder.empty()) return {};
    uint64_t h = 14695981039346656037ull;  // FNV-1a of the pattern
    for (const char* c = pattern; *c; ++c) h = (h ^ static_cast<unsigned char>(*c)) * 1099511628211ull;
    char name[32];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(h));
    return folder / "fonts" / name;
}

namespace {

bool usable(const std::string& path) {
    std::error_code ec;
    return !path.empty() && path.front() == '/' && std::filesystem::is_regular_file(path, ec);
}

bool same_family(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// The file is a font of the family the pattern asks for (the pattern's part before any ':'),
// with colour glyphs when they are wanted. fontconfig answers with a stand-in of another
// family when the asked one is not installed; such an answer must not outlive the install.
bool answers(const std::string& path, const char* pattern, bool colour) {
    if (!usable(path)) return false;
    const std::string_view pat(pattern);
    const std::string_view family = pat.substr(0, pat.find(':'));
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return false;
    FT_Face face = nullptr;
    bool ok = false;
    if (FT_New_Face(lib, path.c_str(), 0, &face) == 0) {
        ok = face->family_name && same_family(face->family_name, family) && (!colour || FT_HAS_COLOR(face));
        FT_Done_Face(face);
    }
    FT_Done_FreeType(lib);
    return ok;
}

std::string kept_answer(const std::filesystem::path& kept) {
    // Whatever lies at the answer's place is only a hint: a folder or a FIFO there is no answer.
    FileRead r = read_regular_file(kept.string(), 4096);
    if (!r.ok()) return "";
    const size_t end = r.text.find('\n');
    return end == std::string::npos ? std::string() : r.text.substr(0, end);
}

void keep_answer(const std::filesystem::path& kept, const std::string& found) {
    // Written aside under a fresh name and renamed over, so a reader never sees half an
    // answer and nothing already at the temporary name (a link, a FIFO) is opened.
    std::error_code ec;
    std::filesystem::create_directories(kept.parent_path(), ec);
    const std::string tmp = kept.string() + "." + std::to_string(::getpid()) + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const std::string line = found + "\n";
    const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(fd);
    if (written) std::filesystem::rename(tmp, kept, ec);
    if (!written || ec) std::filesystem::remove(tmp, ec);
}

}  // namespace

std::string find_font_file(const char* fc_pattern, const char* debian_path, bool colour) {
    // A kept answer is used while it still names a font of the asked family.
    const std::filesystem::path kept = font_answer_file(fc_pattern);
    if (!kept.empty()) {
        std::string path = kept_answer(kept);
        if (answers(path, fc_pattern, colour)) return path;
    }
    std::string found = fc_match(fc_pattern);
    if (!answers(found, fc_pattern, colour) && answers(debian_path, fc_pattern, colour)) found = debian_path;
    // Only a right answer is kept: a stand-in is used for this run and asked about again at
    // the next, so a font installed meanwhile is found.
    if (answers(found, fc_pattern, colour)) {
        if (!kept.empty()) keep_answer(kept, found);
        return found;
    }
    if (!usable(found)) found = usable(debian_path) ? debian_path : "";
    return found;
}

}  // namespace eng
