// A throw that no component call caught (here: from a scene reload) ends the run with a message
// and the broken-scene exit status, never an abort through std::terminate.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/app/engine.h"
#include "platform/core/scene.h"

namespace fs = std::filesystem;

TEST(EngineRun, AThrowOutsideComponentCallsEndsTheRunWithExitThree) {
    const fs::path dir = fs::temp_directory_path() / ("chainroll_run_failure_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "Game.json") << R"({"objects": [{"name": "Thing"}]})";
    eng::Options o;
    o.mode = eng::RunMode::Headless;
    o.scene_path = (dir / "Game.json").string();
    o.prefs_path = (dir / "prefs.json").string();
    o.seconds = 5.f;
    eng::Engine engine(o);
    int loads = 0;
    engine.on_scene_loaded = [&loads](eng::Engine&) {
        if (++loads == 2) throw std::runtime_error("the reload broke");
    };
    std::string error;
    ASSERT_TRUE(engine.start(error)) << error;
    engine.scene().request_load("Game");
    testing::internal::CaptureStderr();
    const int rc = engine.run();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, 3);
    EXPECT_NE(err.find("the reload broke"), std::string::npos) << err;
    EXPECT_EQ(loads, 2);
    fs::remove_all(dir);
}
