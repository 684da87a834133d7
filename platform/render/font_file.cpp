#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/cache_folder.h"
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

}  // namespace

std::string find_font_file(const char* fc_pattern, const char* debian_path) {
    // A kept answer is used while the file it names is still there.
    const std::filesystem::path kept = font_answer_file(fc_pattern);
    if (!kept.empty()) {
        std::ifstream in(kept);
        std::string path;
        if (in && std::getline(in, path) && usable(path)) return path;
    }
    std::string found = fc_match(fc_pattern);
    if (!usable(found)) found = usable(debian_path) ? debian_path : "";
    if (!found.empty() && !kept.empty()) {
        // Written aside and renamed over, so a reader never sees half an answer.
        std::error_code ec;
        std::filesystem::create_directories(kept.parent_path(), ec);
        const std::string tmp = kept.string() + "." + std::to_string(::getpid()) + ".tmp";
        {
            std::ofstream out(tmp, std::ios::trunc);
            out << found << '\n';
        }
        std::filesystem::rename(tmp, kept, ec);
        if (ec) std::filesystem::remove(tmp, ec);
    }
    return found;
}

}  // namespace eng
