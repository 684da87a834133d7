// A whole level played by the built-in player, headless: machine seconds per second of game
// time, and the frame rate a headless run keeps.
//
//   bench_autoplay
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include "game/chain/path_generator.h"
#include "game/register_game.h"
#include "platform/app/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/prefs/prefs.h"

namespace {

std::string prefs_file() {
    auto p = std::filesystem::temp_directory_path() / "chainroll_bench_autoplay.json";
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the path is returned. Opening it truncates the file, so values saved by an earlier run do
    // not carry over.
    std::ofstream(p) << "{\"third_slide\": 1, \"cur_lvl_txt\": 1, \"nxt_lvl_txt\": 2, \"frsply\": 1}";
    return p.string();
}

void BM_AutoplayedLevel(benchmark::State& state) {
    game::register_game_components();
    eng::Options o;
    o.mode = eng::RunMode::Headless;
    o.net_redirect = "http://127.0.0.1:9/";  // nothing leaves the machine
    o.prefs_path = prefs_file();
    o.seed = 7;
    o.autoplay = true;
    eng::Engine engine(o);
    game::attach_game_hooks(engine);
    eng::set_log_sink([](std::string_view) {});
    std::string error;
    if (!engine.start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    double game_seconds = 0, wall_seconds = 0;
    int64_t frames = 0, wins = 0;
    for (auto _ : state) {
        // Level 1 every time, so that each iteration plays the same kind of level.
        state.PauseTiming();
        eng::prefs().set_int("cur_lvl_txt", 1);
        eng::prefs().set_int("nxt_lvl_txt", 2);
        engine.load_scene();
        state.ResumeTiming();
        // Taken after the load, so the wall time covers only the frames, as the benchmark's own
        // timer does.
        const auto t0 = std::chrono::steady_clock::now();
        const float start = eng::time().time();
        auto* g = PathgeneratorNS::PathGenerator::alter_addpath;
        // The cap of 180 * 60 = 10800 frames ends a level that never reports its run over. While g
        // is null the loop also goes on, up to the same cap.
        for (int i = 0; i < 180 * 60 && !(g && g->run_over()); ++i, ++frames) {
            engine.frame();
            // Read again after each frame, so the next check uses the current generator and not a
            // pointer kept from before the frame.
            g = PathgeneratorNS::PathGenerator::alter_addpath;
        }
        wall_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        game_seconds += eng::time().time() - start;
        // Adds 1 for a win; a null generator or a level not won adds 0.
        wins += g && g->won();
    }
    // Below 1 is faster than real time: 0.5 s of machine time for 50 s of play gives 0.01.
    state.counters["machine_s_per_game_s"] = wall_seconds / game_seconds;
    state.counters["game_s_per_level"] = game_seconds / static_cast<double>(state.iterations());
    state.counters["headless_fps"] = static_cast<double>(frames) / wall_seconds;
    state.counters["won"] = static_cast<double>(wins) / static_cast<double>(state.iterations());
    eng::set_log_sink(nullptr);
}

}  // namespace

// With ten levels, "won" moves in steps of 0.1: nine wins show as 0.9.
BENCHMARK(BM_AutoplayedLevel)->Iterations(10)->Unit(benchmark::kMillisecond);
