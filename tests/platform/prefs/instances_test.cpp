// Two instances of the game on one store: the first to open it writes it, the other reads it
// and plays without saving, until the writer ends (or crashes).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "platform/prefs/prefs.h"
#include "tests/platform/prefs/prefs_fixture.h"

using eng::Prefs;
using prefs_test::PrefsFile;
namespace fs = std::filesystem;

TEST_F(PrefsFile, ASecondInstancePlaysWithoutSavingAndSaysSo) {
    Prefs first;
    first.open(path);
    first.set_int("cur_lvl_txt", 5);
    Prefs second;
    std::string err = prefs_test::stderr_of([&] { second.open(path); });
    EXPECT_NE(err.find("in use by another instance"), std::string::npos) << err;
    EXPECT_NE(err.find("without saving"), std::string::npos) << err;
    EXPECT_FALSE(second.saving());
    EXPECT_EQ(second.get_int("cur_lvl_txt"), 5) << "the second one reads the store";
    second.set_int("cur_lvl_txt", 1);
    EXPECT_EQ(second.get_int("cur_lvl_txt"), 1);
    EXPECT_EQ(on_disk().at("cur_lvl_txt"), 5) << "and never writes it";
    first.set_int("cur_lvl_txt", 6);
    EXPECT_EQ(on_disk().at("cur_lvl_txt"), 6) << "the first keeps writing for as long as it has the store open";

    // The writer lets go when it opens another store (or ends): the next one to open writes.
    first.open("");
    Prefs third;
    third.open(path);
    EXPECT_TRUE(third.saving());
    EXPECT_EQ(third.get_int("cur_lvl_txt"), 6);
}

// The lock is taken on whatever file has the lock's name; letting go removes only the empty
// file a lock makes, never one that holds something.
TEST_F(PrefsFile, LettingGoRemovesOnlyAnEmptyLockFile) {
    {
        Prefs p;
        p.open(path);
        p.set_int("cur_lvl_txt", 2);
    }
    EXPECT_FALSE(fs::exists(path + ".lock")) << "the lock's own empty file goes with it";
    std::ofstream(path + ".lock") << "notes of somebody else's\n";
    {
        Prefs p;
        p.open(path);
        EXPECT_TRUE(p.saving());
        p.set_int("cur_lvl_txt", 3);
    }
    std::ifstream in(path + ".lock");
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "notes of somebody else's");
}

TEST_F(PrefsFile, ACrashedInstanceLetsGoOfTheStore) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    std::fflush(nullptr);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        Prefs p;
        p.open(path);
        p.set_int("cur_lvl_txt", 7);
        (void)!::write(ready[1], "x", 1);
        for (;;) ::pause();
    }
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    {
        Prefs blocked;
        prefs_test::stderr_of([&] { blocked.open(path); });
        EXPECT_FALSE(blocked.saving());
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    Prefs after;
    after.open(path);
    EXPECT_TRUE(after.saving()) << "the lock of a killed instance is gone with it";
    EXPECT_EQ(after.get_int("cur_lvl_txt"), 7);
    after.set_int("cur_lvl_txt", 8);
    EXPECT_EQ(on_disk().at("cur_lvl_txt"), 8);
}

// Two processes raise the level on one store as fast as they can while this one reads the
// file over and over: it must always parse, and its level must never go down.
TEST_F(PrefsFile, TwoProcessesOnOneStoreNeverLeaveItUnreadableOrLowerALevel) {
    for (int round = 0; round < 5; ++round) {
        pid_t kids[2];
        for (pid_t& kid : kids) {
            std::fflush(nullptr);
            kid = ::fork();
            ASSERT_GE(kid, 0);
            if (kid == 0) {
                Prefs p;
                prefs_test::stderr_of([&] { p.open(path); });
                const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
                while (std::chrono::steady_clock::now() < until) {
                    p.set_int("cur_lvl_txt", p.get_int("cur_lvl_txt") + 1);
                    p.set_int("nxt_lvl_txt", p.get_int("cur_lvl_txt") + 1);
                }
                ::_exit(p.saving() ? 1 : 0);
            }
        }
        int level = 0, reads = 0, writers = 0;
        std::string problem;  // the first one seen; the children are reaped in any case
        for (int live = 2; live > 0;) {
            std::string text = prefs_test::slurp(path);
            if (!text.empty() && problem.empty()) {
                prefs_test::Values v;
                std::string err;
                if (!Prefs::parse(text, v, err)) problem = "unreadable (" + err + "):\n" + text;
                else if (v["cur_lvl_txt"] < level)
                    problem = "level " + std::to_string(v["cur_lvl_txt"]) + " after " + std::to_string(level);
                level = std::max(level, v["cur_lvl_txt"]);
                ++reads;
            }
            for (pid_t& kid : kids) {
                int status = 0;
                if (kid > 0 && ::waitpid(kid, &status, WNOHANG) == kid) {
                    writers += WEXITSTATUS(status);
                    kid = 0;
                    --live;
                }
            }
        }
        ASSERT_EQ(problem, "") << "round " << round;
        EXPECT_GT(reads, 10);
        EXPECT_LE(writers, 1) << "at most one of two overlapping instances writes";
        EXPECT_TRUE(prefs_test::backups(path).empty()) << "nothing was ever found damaged";
    }
}
