// The store among files it did not make: whatever lies at its path, at a temporary path beside
// it or in the way of its backups is never followed, blocked on, read without bound or replaced.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/prefs/prefs.h"
#include "tests/platform/prefs/prefs_fixture.h"

using eng::Prefs;
using prefs_test::PrefsFile;
namespace fs = std::filesystem;

// A link or a folder at the old fixed temporary name, or at any name beside the store, is
// not written through: the link's target stays as it was and every save still succeeds.
TEST_F(PrefsFile, NothingAtATemporaryPathIsTrusted) {
    const std::string victim = (dir / "victim.txt").string();
    std::ofstream(victim) << "precious";
    fs::create_symlink(victim, path + ".tmp");
    Prefs p;
    p.open(path);
    p.set_int("cur_lvl_txt", 2);
    EXPECT_TRUE(p.last_write_ok());
    EXPECT_EQ(prefs_test::slurp(victim), "precious");
    EXPECT_TRUE(fs::is_symlink(path + ".tmp"));

    fs::remove(path + ".tmp");
    fs::create_directory(path + ".tmp");
    for (int level = 3; level < 6; ++level) {
        p.set_int("cur_lvl_txt", level);
        EXPECT_TRUE(p.last_write_ok()) << level;
        EXPECT_EQ(on_disk().at("cur_lvl_txt"), level);
    }
    EXPECT_EQ(prefs_test::others_beside(path), (std::set<std::string>{"prefs.json.lock", "prefs.json.tmp", "victim.txt"}));
}

// Temporary files of writes killed before their rename are cleared by the next instance that
// writes the store; links and folders of such names are left alone and never followed.
TEST_F(PrefsFile, LeftoverTemporaryFilesAreRemovedButNothingElseIs) {
    const std::string victim = (dir / "victim.txt").string();
    std::ofstream(victim) << "precious";
    std::ofstream(path + ".tmp.123.0.4") << "{\"cur_lvl_txt\": 8, \"bes";
    fs::create_symlink(victim, path + ".tmp.124.0.5");
    fs::create_directory(path + ".tmp.125.0.6");
    Prefs p;
    p.open(path);
    EXPECT_FALSE(fs::exists(path + ".tmp.123.0.4"));
    EXPECT_TRUE(fs::is_symlink(path + ".tmp.124.0.5"));
    EXPECT_TRUE(fs::is_directory(path + ".tmp.125.0.6"));
    EXPECT_EQ(prefs_test::slurp(victim), "precious");
}

// Anything but a regular file at the store's path is left as it is - not renamed, not replaced,
// not read without bound, not blocked on - and the game plays without saving.
TEST_F(PrefsFile, AStoreThatIsNotARegularFileIsLeftAlone) {
    struct Case {
        const char* name;
        std::function<bool(const std::string&)> make;  // false: cannot be made here (not root)
        fs::file_type type;
        const char* said;
    };
    const std::string target = (dir / "target.json").string();
    std::ofstream(target) << "{\"cur_lvl_txt\": 9}";
    const Case cases[] = {
        {"folder", [](const std::string& p) { return fs::create_directory(p); }, fs::file_type::directory, "a folder"},
        {"link", [&](const std::string& p) { return fs::create_symlink(target, p), true; }, fs::file_type::symlink,
         "a symbolic link"},
        {"fifo", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; }, fs::file_type::fifo, "a pipe"},
        {"null device", [](const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
         fs::file_type::character, "a device"},
        {"zero device", [](const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0; },
         fs::file_type::character, "a device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.make(path)) {
            std::printf("skipped %s: cannot be made by this user\n", c.name);
            continue;
        }
        // In a child with a time limit: a FIFO once blocked the open for good, /dev/zero read without end.
        EXPECT_EQ(prefs_test::in_child([&]() -> std::string {
                      Prefs p;
                      std::string err = prefs_test::stderr_of([&] { p.open(path); });
                      if (err.find(c.said) == std::string::npos) return "not reported: " + err;
                      if (p.saving()) return "the store saves";
                      p.set_int("cur_lvl_txt", 5);
                      if (p.get_int("cur_lvl_txt") != 5) return "the set is not kept in memory";
                      return {};
                  }),
                  "");
        EXPECT_EQ(fs::symlink_status(path).type(), c.type);
        EXPECT_TRUE(prefs_test::backups(path).empty());
        EXPECT_EQ(prefs_test::others_beside(path), std::set<std::string>{"target.json"}) << "no lock, no backup";
        EXPECT_EQ(prefs_test::slurp(target), "{\"cur_lvl_txt\": 9}");
        fs::remove(path);
    }
}

// A regular file far larger than any store is not read (a sparse file of 8 GB here, which
// once was read whole): all holes, nothing but NUL bytes, it is moved aside like a damaged store.
TEST_F(PrefsFile, AHugeStoreIsMovedAsideWithoutBeingRead) {
    {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, off_t{8} << 30), 0);
        ::close(fd);
    }
    EXPECT_EQ(prefs_test::in_child([&]() -> std::string {
                  Prefs p;
                  std::string err = prefs_test::stderr_of([&] { p.open(path); });
                  if (err.find("larger than 1 MB") == std::string::npos) return "not reported: " + err;
                  if (!p.values().empty() || !p.saving()) return "the store does not start empty and saving";
                  return {};
              }, false, 10),
              "");
    EXPECT_FALSE(fs::exists(path));
    ASSERT_TRUE(fs::exists(path + ".bad.1"));
    EXPECT_EQ(fs::file_size(path + ".bad.1"), uint64_t{8} << 30);
}

// A store that cannot be read is not damaged: it stays where it is, untouched, and this run
// does not save over it. Run as "nobody" when the tests run as root (root reads mode 000).
TEST_F(PrefsFile, AStoreThatCannotBeReadIsLeftInPlaceAndNotSavedOver) {
    write("{\"cur_lvl_txt\": 40}");
    fs::permissions(path, fs::perms::none);
    fs::permissions(dir, fs::perms::all);  // the folder itself is writable for anyone
    EXPECT_EQ(prefs_test::in_child(
                  [&]() -> std::string {
                      Prefs p;
                      std::string err = prefs_test::stderr_of([&] { p.open(path); });
                      if (err.find("cannot be read") == std::string::npos) return "not reported: " + err;
                      if (err.find("moved") != std::string::npos) return "claims a move: " + err;
                      if (p.saving()) return "the store saves";
                      p.set_int("cur_lvl_txt", 1);
                      return {};
                  },
                  /*unprivileged=*/true),
              "");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(prefs_test::slurp(path), "{\"cur_lvl_txt\": 40}");
    EXPECT_TRUE(prefs_test::backups(path).empty());
}

// When a damaged store cannot be moved aside (its folder is read-only for this user), the
// message says it is left in place, and nothing is saved over it.
TEST_F(PrefsFile, AFailedMoveIsNotReportedAsAMove) {
    write("{\"cur_lvl_txt\": 4");
    std::ofstream(path + ".lock").close();  // the lock file can be had; backups cannot be made
    fs::permissions(path + ".lock", fs::perms::all);
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    EXPECT_EQ(prefs_test::in_child(
                  [&]() -> std::string {
                      Prefs p;
                      std::string err = prefs_test::stderr_of([&] { p.open(path); });
                      if (err.find("moved aside to") != std::string::npos) return "claims a move: " + err;
                      if (err.find("could not be moved aside") == std::string::npos) return "not reported: " + err;
                      if (err.find("left as it is") == std::string::npos) return "not said it stays: " + err;
                      if (p.saving()) return "the store saves";
                      return {};
                  },
                  /*unprivileged=*/true),
              "");
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(prefs_test::slurp(path), "{\"cur_lvl_txt\": 4");
}

// Only a file that may be the game's own store is ever moved aside: text starting with "{"
// (a damaged store), or an empty or all-NUL file (what an interrupted write can leave). Any
// other file given as the store (`--prefs /etc/passwd` run as root once renamed it) keeps its
// bytes and its name, nothing is made beside it, and the game plays without saving.
TEST_F(PrefsFile, OnlyAFileThatMayBeAStoreIsMovedAside) {
    using namespace std::string_literals;
    const std::string over_limit(std::size_t{2} << 20, ' ');
    const struct Case {
        const char* name;
        std::string bytes;
        bool moved;
    } cases[] = {
        {"text file", "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1::/usr/sbin:/usr/sbin/nologin\n", false},
        {"binary file", "\x7f" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0\x3e\0"s, false},
        {"JSON array", "[1,2]", false},
        {"JSON number", "7", false},
        {"JSON string", "\"text\"", false},
        {"NUL bytes, then text", "\0\0\0\0root"s, false},
        {"text file over 1 MB", "log line\n" + over_limit, false},
        {"empty file", "", true},
        {"NUL bytes", std::string(4096, '\0'), true},
        {"nothing but white space (a store emptied by hand)", " \n\t \r\n", true},
        {"truncated store", "{\"cur_lvl_txt\": 3", true},
        {"damaged store after whitespace", " \r\n\t{\"cur_lvl_txt\": 3,,}", true},
        {"damaged store over 1 MB", "{\"cur_lvl_txt\": 3," + over_limit, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.bytes);
        {
            Prefs p;
            const std::string err = prefs_test::stderr_of([&] { p.open(path); });
            p.set_int("cur_lvl_txt", 5);
            EXPECT_EQ(p.get_int("cur_lvl_txt"), 5) << "kept in memory either way";
            if (c.moved) {
                EXPECT_TRUE(p.saving());
                EXPECT_NE(err.find("moved aside to " + path + ".bad.1"), std::string::npos) << err;
                EXPECT_EQ(prefs_test::backups(path), (std::map<int, std::string>{{1, c.bytes}}));
                EXPECT_EQ(on_disk(), (prefs_test::Values{{"cur_lvl_txt", 5}})) << "a fresh store replaces it";
            } else {
                EXPECT_FALSE(p.saving());
                EXPECT_NE(err.find(path + " is not a preference file"), std::string::npos) << err;
                EXPECT_NE(err.find("without saving"), std::string::npos) << err;
                EXPECT_EQ(err.find("moved"), std::string::npos) << err;
                EXPECT_TRUE(prefs_test::slurp(path) == c.bytes) << "the file's bytes changed";
                EXPECT_TRUE(prefs_test::others_beside(path).empty()) << "no lock, no backup, no temporary file";
            }
        }
        for (auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
    }
}
