// What the scene fuzz target does with one input, shared with the regression test that
// replays the inputs kept in fuzz/corpus/regressions/scene.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "game/register_game.h"
#include "platform/app/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace fuzz {

// A private folder holding links to the real scene's files, where an input scene can include
// them. Removed when the process exits.
inline std::filesystem::path prepare_scene_folder() {
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / "chainroll_fuzz_XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    const fs::path dir = tmpl;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::path(CHAINROLL_SOURCE_DIR) / "scene", ec))
        if (e.path().extension() == ".json") fs::create_symlink(e.path(), dir / e.path().filename(), ec);
    static std::string to_remove;
    to_remove = dir.string();
    std::atexit([] {
        std::error_code ec2;
        std::filesystem::remove_all(to_remove, ec2);
    });
    return dir;
}

// Loads the scene file as the game does at start-up and, when it is accepted, runs it
// headless for 0.4 s of game time (past the placement of the ball at 0.1 s) with the start
// control pressed and two taps. True when
// the scene was accepted. The preference store starts empty every time.
inline bool run_scene_file(const std::string& scene_path, const std::string& prefs_path) {
    static const bool registered = [] {
        game::register_game_components();
        return true;
    }();
    (void)registered;
    std::error_code ec;
    std::filesystem::remove(prefs_path, ec);
    eng::set_log_sink([](std::string_view) {});

    eng::Options o;
    o.mode = eng::RunMode::Headless;
    o.scene_path = scene_path;
    o.prefs_path = prefs_path;
    o.net_redirect = "http://127.0.0.1:9/";  // a fuzzed scene never reaches past the machine
    o.seed = 1;
    o.presses = {{"StartGame", 0.2f}};
    o.taps = {0.25f, 0.3f};
    bool accepted = false;
    {
        eng::Engine engine(o);
        std::string error;
        accepted = engine.start(error);
        if (accepted)
            while (eng::time().time() < 0.4f) engine.frame();
    }
    eng::set_log_sink(nullptr);
    return accepted;
}

}  // namespace fuzz
