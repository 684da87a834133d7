// What the store's tests share: a fresh folder per test, reading files back, and running a
// piece of a test in a child process (with a time limit, or as an unprivileged user).
#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "platform/prefs/prefs.h"

namespace prefs_test {

namespace fs = std::filesystem;
using Values = std::map<std::string, int32_t, std::less<>>;

inline std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The numbered backups beside the store, by number.
inline std::map<int, std::string> backups(const std::string& store) {
    std::map<int, std::string> out;
    const std::string prefix = fs::path(store).filename().string() + ".bad.";
    for (auto& e : fs::directory_iterator(fs::path(store).parent_path())) {
        const std::string name = e.path().filename().string();
        const std::string number = name.rfind(prefix, 0) == 0 ? name.substr(prefix.size()) : "";
        if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos)
            out[std::stoi(number)] = slurp(e.path());
    }
    return out;
}

// The names in the store's folder other than the store itself.
inline std::set<std::string> others_beside(const std::string& store) {
    std::set<std::string> out;
    for (auto& e : fs::directory_iterator(fs::path(store).parent_path()))
        if (e.path() != fs::path(store)) out.insert(e.path().filename().string());
    return out;
}

// Runs fn in a forked child, as user "nobody" when unprivileged is set and this runs as root
// (root reads a mode-000 file and writes into any folder). Returns fn's complaint, or why the
// child did not finish; "" when all was well. The child is killed after `seconds`.
inline std::string in_child(const std::function<std::string()>& fn, bool unprivileged = false, int seconds = 20) {
    int fds[2];
    if (::pipe(fds) != 0) return "pipe failed";
    std::fflush(nullptr);  // nothing buffered is written twice
    pid_t pid = ::fork();
    if (pid < 0) return "fork failed";
    if (pid == 0) {
        ::close(fds[0]);
        ::alarm(static_cast<unsigned>(seconds));
        std::string complaint;
        if (unprivileged && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            complaint = "cannot become nobody";
        if (complaint.empty()) complaint = fn();
        if (!complaint.empty()) (void)!::write(fds[1], complaint.data(), complaint.size());
        ::_exit(complaint.empty() ? 0 : 1);
    }
    ::close(fds[1]);
    std::string complaint;
    char buf[512];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) complaint.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) return "child killed by signal " + std::to_string(WTERMSIG(status)) + " " + complaint;
    if (WEXITSTATUS(status) != 0 && complaint.empty()) return "child failed";
    return complaint;
}

// Standard error written while fn runs (the store reports on it).
inline std::string stderr_of(const std::function<void()>& fn) {
    ::testing::internal::CaptureStderr();
    fn();
    return ::testing::internal::GetCapturedStderr();
}

struct PrefsFile : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("chainroll_prefs_" + std::to_string(::getpid()) + "_" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string path = (dir / "prefs.json").string();
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    void write(const std::string& text) { std::ofstream(path, std::ios::binary | std::ios::trunc) << text; }
    // What a fresh open finds in the file.
    Values on_disk() const {
        Values v;
        std::string err;
        eng::Prefs::parse(slurp(path), v, err);
        return v;
    }
};

}  // namespace prefs_test
