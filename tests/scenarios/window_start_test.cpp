// How the game executable treats a display it cannot use and addresses it must not open: a
// windowed start with no display refuses to run unseen, a run without a window (offscreen)
// never starts the system's address opener, and runs on other processors keep the stored
// programs of earlier runs.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string err;
};

struct WindowStart : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("chainroll_window_start_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        write_prefs();
    }
    // A store past the first start's help, as every run here begins with.
    void write_prefs() { std::ofstream(dir / "prefs.json") << R"({"third_slide": 1, "frsply": 1, "cur_lvl_txt": 2})"; }
    void TearDown() override { fs::remove_all(dir); }
    // Runs the game with the environment changes and arguments given (a shell command line).
    Outcome run(const std::string& env, const std::string& args) {
        const fs::path err = dir / "stderr.txt";
        const std::string cmd = "env " + env + " " + CHAINROLL_EXE + " --prefs " + (dir / "prefs.json").string() +
                                " " + args + " >/dev/null 2>" + err.string();
        Outcome r;
        const int rc = std::system(cmd.c_str());
        r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        std::ifstream in(err);
        r.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return r;
    }
};

}  // namespace

TEST_F(WindowStart, WithNoDisplayAWindowedStartFailsWithAMessage) {
    const Outcome r = run("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--seconds 1");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--offscreen"), std::string::npos) << r.err;
}

TEST_F(WindowStart, ADriverAskedForByNameIsUsedAsAsked) {
    const Outcome r = run("-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen", "--seconds 0");
    EXPECT_EQ(r.status, 0) << r.err;
}

// The artwork link pressed in an offscreen run: the address is noted, no opener is started (a
// stand-in opener first on PATH would leave a mark).
TEST_F(WindowStart, AnOffscreenRunNeverStartsTheAddressOpener) {
    const fs::path bin = dir / "bin";
    fs::create_directories(bin);
    const fs::path mark = dir / "opener_started";
    for (const char* name : {"xdg-open", "gio", "gnome-open", "kde-open", "sensible-browser"}) {
        std::ofstream(bin / name) << "#!/bin/sh\necho \"$@\" >> " << mark.string() << "\n";
        fs::permissions(bin / name, fs::perms::owner_all);
    }
    const std::string path = bin.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
    const Outcome r = run("PATH=" + path + " SDL_VIDEODRIVER=offscreen", "--offscreen --press emojipixels_ws@0.5 --seconds 1");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("not opened"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(mark)) << "an opener was started";
}

// A software rasteriser builds its program binaries for its number of threads, which follows
// the processors a run may use. Runs on one and on two processors each keep their own
// binaries: the second one-processor run loads what the first stored and rewrites nothing
// (they used to replace each other's at every change, compiling each program afresh).
TEST_F(WindowStart, StoredProgramsOutliveARunOnOtherProcessors) {
    cpu_set_t set;
    CPU_ZERO(&set);
    ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
    std::vector<int> cpus;
    for (int c = 0; c < CPU_SETSIZE && cpus.size() < 2; ++c)
        if (CPU_ISSET(c, &set)) cpus.push_back(c);
    if (cpus.size() < 2) GTEST_SKIP() << "needs two processors";
    const fs::path cache = dir / "cache";
    const std::string env = "SDL_VIDEODRIVER=offscreen XDG_CACHE_HOME=" + cache.string();
    auto start_on = [&](const std::string& list) {
        write_prefs();
        const Outcome r = run(env + " taskset -c " + list, "--offscreen --seconds 0");
        EXPECT_EQ(r.status, 0) << r.err;
    };
    // Each stored binary as it is: its inode (a replacement is a new file) and its time. The
    // driver's own cache (also in XDG_CACHE_HOME) is left out: it keeps an index it rewrites.
    auto stored = [&] {
        std::map<std::string, std::pair<ino_t, fs::file_time_type>> out;
        std::error_code ec;
        for (auto& e : fs::directory_iterator(cache / "chainroll" / "programs", ec)) {
            struct stat st {};
            if (e.is_regular_file() && ::stat(e.path().c_str(), &st) == 0)
                out[e.path().string()] = {st.st_ino, e.last_write_time()};
        }
        return out;
    };
    const std::string one = std::to_string(cpus[0]);
    start_on(one);
    const auto first = stored();
    if (first.empty()) GTEST_SKIP() << "this driver keeps no program binaries";
    start_on(one + "," + std::to_string(cpus[1]));
    start_on(one);
    const auto after = stored();
    for (const auto& [path, as_stored] : first) {
        auto it = after.find(path);
        ASSERT_NE(it, after.end()) << path << " is gone";
        EXPECT_EQ(it->second, as_stored) << path << " was written again";
    }
}
