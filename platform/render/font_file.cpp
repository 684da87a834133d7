#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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

std::string find_font_file(const char* fc_pattern, const char* debian_path) {
    std::error_code ec;
    std::string found = fc_match(fc_pattern);
    if (!found.empty() && std::filesystem::is_regular_file(found, ec)) return found;
    if (std::filesystem::is_regular_file(debian_path, ec)) return debian_path;
    return "";
}

}  // namespace eng
