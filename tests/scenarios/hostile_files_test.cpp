// Files the game reads that are not what they should be: a FIFO (opening it for reading
// waits for a writer, for ever), a folder, a device, something huge, a scene nested or sized
// past reason, a broken template. None may hang or crash the start: the scene's are refused
// with exit status 3 and a message naming the file; the caches' are misses.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <string>

#include "platform/core/regular_file.h"
#include "platform/render/emoji_atlas.h"
#include "platform/render/program_cache.h"

namespace robust_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct TempDir {
    fs::path path;
    TempDir() {
        std::string t = (fs::temp_directory_path() / "chainroll_hostile_XXXXXX").string();
        path = ::mkdtemp(t.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Runs `f` on a thread and waits at most 10 s. A read stuck in open() on `fifo` is freed by
// opening the FIFO's other end, so that a failing test still ends.
template <class T>
T within_seconds(std::function<T()> f, const fs::path& fifo, bool& timed_out) {
    auto job = std::async(std::launch::async, std::move(f));
    timed_out = job.wait_for(10s) != std::future_status::ready;
    if (timed_out) {
        int w = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (w >= 0) ::close(w);
    }
    return job.get();
}

TEST(HostileFiles, OnlyRegularFilesAreReadAndNothingWaits) {
    TempDir d;
    const fs::path fifo = d.path / "fifo", folder = d.path / "folder", file = d.path / "file", big = d.path / "big";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fs::create_directory(folder);
    std::ofstream(file) << "{}";
    std::ofstream(big) << std::string(2000, 'x');
    fs::create_symlink(file, d.path / "link");
    struct Case {
        fs::path path;
        eng::FileRead::Status status;
        const char* error;
    } cases[] = {
        {file, eng::FileRead::Status::Ok, ""},
        {d.path / "link", eng::FileRead::Status::Ok, ""},
        {d.path / "missing", eng::FileRead::Status::Missing, "does not exist"},
        {fifo, eng::FileRead::Status::NotRegular, "is not a regular file"},
        {folder, eng::FileRead::Status::NotRegular, "is a folder, not a file"},
        {"/dev/zero", eng::FileRead::Status::NotRegular, "is not a regular file"},
        {big, eng::FileRead::Status::TooLarge, "is larger than 1000 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        bool timed_out = false;
        const eng::FileRead r = within_seconds<eng::FileRead>(
            [&] { return eng::read_regular_file(c.path.string(), 1000); }, fifo, timed_out);
        EXPECT_FALSE(timed_out) << "the read waited";
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.error, c.error);
        if (r.ok()) {
            EXPECT_EQ(r.text, "{}");
        }
    }
}

// --- The game executable with a scene folder of its own ----------------------------------

struct GameRun {
    int status = -1;
    std::string err;
};

GameRun run_game(const fs::path& scene, const fs::path& dir) {
    const fs::path err = dir / "stderr.txt";
    // A closed local port for the connectivity check: the scene's own address is replaced.
    const std::string cmd = "timeout 60 " + std::string(CHAINROLL_EXE) + " --headless --seconds 0.5 --scene '" +
                            scene.string() + "' --prefs '" + (dir / "prefs.json").string() + "' >/dev/null 2>'" +
                            err.string() + "'";
    const int rc = std::system(cmd.c_str());
    std::ifstream in(err);
    std::stringstream ss;
    ss << in.rdbuf();
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, ss.str()};
}

// Sets an environment variable for one test and puts the old value back: later tests of the
// same process start programs and keep caches.
struct ScopedEnv {
    ScopedEnv(const char* name, const std::string& value) : name(name) {
        const char* old = std::getenv(name);
        had = old != nullptr;
        if (had) saved = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had) ::setenv(name, saved.c_str(), 1);
        else ::unsetenv(name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    const char* name;
    bool had = false;
    std::string saved;
};

std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void replace_once(std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// A copy of the real scene, its connectivity check pointed at a closed local port.
void copy_scene(const fs::path& to) {
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(fs::path(CHAINROLL_SOURCE_DIR) / "scene"))
        if (e.path().extension() == ".json") fs::copy_file(e.path(), to / e.path().filename());
    std::string run = read(to / "run.json");
    replace_once(run, "https://www.gstatic.com/generate_204", "http://127.0.0.1:9/");
    std::ofstream(to / "run.json", std::ios::trunc) << run;
}

void edit(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = read(file);
    replace_once(text, from, to);
    std::ofstream(file, std::ios::trunc) << text;
}

TEST(HostileFiles, BrokenScenesAreRefusedAtTheStartNamingTheFile) {
    TempDir d;
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> spoil;  // given the scene's folder
        std::string file;                            // the file the message names
        const char* expect;
    } cases[] = {
        {"intact", [](const fs::path&) {}, "", ""},
        {"nested 150000 deep",
         [](const fs::path& s) {
             edit(s / "Game.json", "\"objects\": [",
                  "\"deep\": " + std::string(150000, '[') + std::string(150000, ']') + ", \"objects\": [");
         },
         "Game.json", "values nested more than 256 deep"},
        {"FIFO as an include",
         [](const fs::path& s) {
             fs::remove(s / "effects.json");
             ::mkfifo((s / "effects.json").c_str(), 0644);
         },
         "effects.json", "is not a regular file"},
        {"folder as the scene",
         [](const fs::path& s) {
             fs::remove(s / "Game.json");
             fs::create_directory(s / "Game.json");
         },
         "Game.json", "is a folder, not a file"},
        {"template with an unknown material",
         [](const fs::path& s) { edit(s / "effects.json", "\"material\": \"fx_pass_ball\"", "\"material\": \"fx_nope\""); },
         "effects.json", "object 'pass_ball': MeshRenderer.material: no material named 'fx_nope'"},
        {"head ball scaled 1e39",
         [](const fs::path& s) { edit(s / "run.json", "\"scale\": [0.15, 0.15, 0.15]", "\"scale\": [1e39, 1e39, 1e39]"); },
         "run.json", "object 'HeadBall': scale: 1e+39 is out of range"},
        {"collider radius 1e39",
         [](const fs::path& s) {
             edit(s / "run.json", "{ \"type\": \"SphereCollider\", \"radius\": 0.5 },\n        { \"type\": \"PathGenerator\"",
                  "{ \"type\": \"SphereCollider\", \"radius\": 1e39 },\n        { \"type\": \"PathGenerator\"");
         },
         "run.json", "object 'HeadBall': SphereCollider.radius: 1e+39 is out of range"},
        {"10^8 mesh segments",
         [](const fs::path& s) { edit(s / "track.json", "\"segments\": 32", "\"segments\": 100000000"); },
         "track.json", "MeshCollider.segments: 100000000 is out of range (0 to 256)"},
        {"unknown shader",
         [](const fs::path& s) { edit(s / "effects.json", "\"shader\": \"unlit\"", "\"shader\": \"glowy\""); },
         "effects.json", "unknown shader 'glowy'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = d.path / std::to_string(&c - cases);
        copy_scene(dir / "scene");
        c.spoil(dir / "scene");
        const GameRun r = run_game(dir / "scene" / "Game.json", dir);
        if (c.file.empty()) {
            EXPECT_EQ(r.status, 0) << r.err;
            continue;
        }
        EXPECT_EQ(r.status, 3) << r.err;
        EXPECT_NE(r.err.find((dir / "scene" / c.file).string() + ": "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.expect), std::string::npos) << r.err;
    }
    // The advertising set-up beside the scene is not needed to play: a FIFO there is said
    // and the game goes on without advertisements.
    const fs::path dir = d.path / "ads";
    copy_scene(dir / "scene");
    fs::remove(dir / "scene" / "ads.json");
    ASSERT_EQ(::mkfifo((dir / "scene" / "ads.json").c_str(), 0644), 0);
    const GameRun r = run_game(dir / "scene" / "Game.json", dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("ads: " + (dir / "scene" / "ads.json").string() + ": is not a regular file"), std::string::npos)
        << r.err;
}

// --- Caches -----------------------------------------------------------------------------

TEST(HostileFiles, ABadProgramCacheEntryIsAMiss) {
    TempDir d;
    eng::gl::Api gl;  // enough for the cache to think binaries are supported: nothing is drawn
    gl.ProgramBinary = [](GLuint, GLenum, const void*, GLsizei) {};
    gl.GetProgramBinary = [](GLuint, GLsizei, GLsizei*, GLenum*, void*) {};
    gl.GetError = []() -> GLenum { return GL_NO_ERROR; };
    gl.GetProgramiv = [](GLuint, GLenum, GLint* v) { *v = 0; };
    const eng::ProgramCache cache(d.path.string());
    ASSERT_TRUE(cache.enabled(gl));
    const uint64_t keys[] = {1, 2, 3};
    char name[32];
    auto entry = [&](uint64_t k) {
        std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(k));
        return d.path / name;
    };
    fs::create_directory(entry(keys[0]));
    ASSERT_EQ(::mkfifo(entry(keys[1]).c_str(), 0644), 0);
    std::ofstream(entry(keys[2])) << "CRPB and then nothing sensible";
    for (uint64_t k : keys) {
        SCOPED_TRACE(entry(k).string());
        bool timed_out = false;
        const bool loaded = within_seconds<bool>([&] { return cache.load(gl, 1, k); }, entry(keys[1]), timed_out);
        EXPECT_FALSE(timed_out);
        EXPECT_FALSE(loaded);
    }
}

// With the emoji font missing at the first start, fontconfig answered with a stand-in of
// another family; that answer was kept and every later start drew no emoji, even once the
// font was installed. A kept answer is now checked, and asked again when it is wrong.
TEST(HostileFiles, AKeptFontAnswerIsCheckedBeforeItIsUsed) {
    TempDir d;
    ScopedEnv cache("XDG_CACHE_HOME", d.path);
    const char* emoji = "Noto Color Emoji";
    const std::string real = eng::find_font_file(emoji, "/nonexistent.ttf", true);
    const std::string text_font = eng::find_font_file("DejaVu Sans:bold", "/nonexistent.ttf");
    if (real.empty() || text_font.empty()) GTEST_SKIP() << "the fonts are not installed";
    const fs::path kept = eng::font_answer_file(emoji);
    ASSERT_EQ(kept.parent_path().parent_path(), d.path / "chainroll");
    EXPECT_EQ(read(kept), real + "\n");

    struct Case {
        const char* name;
        std::function<void()> spoil;
    } cases[] = {
        {"a font of another family", [&] { std::ofstream(kept, std::ios::trunc) << text_font << "\n"; }},
        {"a file that is no font", [&] { std::ofstream(kept, std::ios::trunc) << (d.path / "stderr").string() << "\n"; }},
        {"a folder", [&] { fs::remove(kept), fs::create_directory(kept); }},
        {"a FIFO", [&] { fs::remove_all(kept), ::mkfifo(kept.c_str(), 0644); }},
    };
    std::ofstream(d.path / "stderr") << "not a font";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        bool timed_out = false;
        const std::string found = within_seconds<std::string>(
            [&] { return eng::find_font_file(emoji, "/nonexistent.ttf", true); }, kept, timed_out);
        EXPECT_FALSE(timed_out);
        EXPECT_EQ(found, real) << "asked again";
        if (fs::is_regular_file(kept)) {
            EXPECT_EQ(read(kept), real + "\n") << "and the right answer kept";
        }
        fs::remove_all(kept);
        std::ofstream(kept) << real << "\n";
    }
    // The text font is not a colour font: asked for as the emoji font, it is never kept.
    fs::remove(kept);
    ScopedEnv no_programs("PATH", "/nonexistent");  // no fc-match: only the fallback path is tried
    EXPECT_EQ(eng::find_font_file(emoji, text_font.c_str(), true), text_font);
    EXPECT_FALSE(fs::exists(kept)) << "a stand-in is used for this run only";
}

}  // namespace
}  // namespace robust_test
