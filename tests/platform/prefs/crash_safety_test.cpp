#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "platform/prefs/prefs.h"

namespace fs = std::filesystem;

// A child process rewrites the store as fast as it can; the parent kills it (SIGKILL) at a
// random moment. Each write raises "a" then "b" to the next value, so any file that is
// wholly old or wholly new holds a == b or a == b + 1.
TEST(PrefsCrashSafety, KilledWhileWritingLeavesTheOldOrTheNewFile) {
    fs::path dir = fs::temp_directory_path() / ("chainroll_crash_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string path = (dir / "prefs.json").string();
    std::mt19937 rng(42);
    int checked = 0, last_b = 0;
    for (int round = 0; round < 60; ++round) {
        // The child says when its first pair of writes is done, so that every round kills it
        // among writes however long a write takes on a busy disk.
        int started[2];
        ASSERT_EQ(::pipe(started), 0);
        std::fflush(nullptr);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            eng::Prefs p;
            p.open(path);
            for (int v = p.get_int("b") + 1;; ++v) {
                p.set_int("a", v);
                p.set_int("b", v);
                if (started[1] >= 0) (void)!::write(started[1], "x", 1), ::close(started[1]), started[1] = -1;
            }
        }
        ::close(started[1]);
        char c;
        ASSERT_EQ(::read(started[0], &c, 1), 1) << "round " << round;
        ::close(started[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(200 + rng() % 3000));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        std::ifstream in(path);
        std::stringstream ss;
        ss << in.rdbuf();
        std::map<std::string, int32_t, std::less<>> values;
        std::string err;
        ASSERT_TRUE(eng::Prefs::parse(ss.str(), values, err)) << "round " << round << ": " << err << "\n" << ss.str();
        int a = values.count("a") ? values["a"] : 0, b = values.count("b") ? values["b"] : 0;
        EXPECT_TRUE(a == b || a == b + 1) << "a=" << a << " b=" << b;
        EXPECT_GT(b, last_b) << "each round's first writes are kept";
        last_b = b;
        ++checked;
    }
    EXPECT_EQ(checked, 60);
    fs::remove_all(dir);
}

TEST(PrefsCrashSafety, ALeftoverTemporaryFileIsIgnored) {
    fs::path dir = fs::temp_directory_path() / ("chainroll_tmp_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string path = (dir / "prefs.json").string();
    {
        eng::Prefs p;
        p.open(path);
        p.set_int("cur_lvl_txt", 7);
    }
    // A write that died before its rename leaves a half-written temporary file behind.
    std::ofstream(path + ".tmp") << "{\"cur_lvl_txt\": 8, \"bes";
    eng::Prefs q;
    q.open(path);
    EXPECT_EQ(q.get_int("cur_lvl_txt"), 7);
    q.set_int("cur_lvl_txt", 9);  // the next write replaces the leftover
    eng::Prefs r;
    r.open(path);
    EXPECT_EQ(r.get_int("cur_lvl_txt"), 9);
    fs::remove_all(dir);
}
