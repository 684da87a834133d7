// How the game executable treats a display it cannot use and addresses it must not open: a
// windowed start with no display refuses to run unseen, and a run without a window (offscreen)
// never starts the system's address opener.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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
        std::ofstream(dir / "prefs.json") << R"({"third_slide": 1, "frsply": 1, "cur_lvl_txt": 2})";
    }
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
