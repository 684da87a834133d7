// Engine-level costs: a preference read, an empty frame, and a load of the real scene.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "bench/measured_zone.h"
#include "game/level/pathmaker.h"
#include "game/register_game.h"
#include "platform/app/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_frame.h"
#include "platform/core/time.h"
#include "platform/prefs/prefs.h"

static void BM_PrefsRead(benchmark::State& state) {
    eng::Prefs p;
    p.open("");
    for (int i = 0; i < 27; ++i) p.set_int("key" + std::to_string(i), i);
    p.set_int("third_slide", 1);
    for (auto _ : state) benchmark::DoNotOptimize(p.get_int("third_slide"));
}
BENCHMARK(BM_PrefsRead);

static void BM_EmptyFrame(benchmark::State& state) {
    eng::Scene s;
    eng::Options o;
    o.mode = eng::RunMode::Headless;
    o.net_redirect = "http://127.0.0.1:9/";  // nothing leaves the machine
    eng::SceneFrame frame;
    for (auto _ : state) frame.run(s, 1.f / 60.f);
}
BENCHMARK(BM_EmptyFrame);

// Destroys everything, loads "Game" and runs its first frame, as a level change does: a
// level past the tutorial with the longest track (10 pieces). Levels are drawn at random, so
// the benchmark looks for a seed that draws 10 pieces and starts every load from it.
static void BM_SceneReload(benchmark::State& state) {
    game::register_game_components();
    const auto prefs_path = std::filesystem::temp_directory_path() / "chainroll_bench_prefs.json";
    std::ofstream(prefs_path) << "{\"third_slide\": 1, \"cur_lvl_txt\": 20, \"nxt_lvl_txt\": 21, \"frsply\": 1}";
    eng::Options o;
    o.mode = eng::RunMode::Headless;
    o.net_redirect = "http://127.0.0.1:9/";  // nothing leaves the machine
    o.prefs_path = prefs_path.string();
    o.seed = 1;
    eng::Engine e(o);
    game::attach_game_hooks(e);
    eng::set_log_sink([](std::string_view) {});
    std::string err;
    if (!e.start(err)) {
        eng::set_log_sink(nullptr);
        state.SkipWithError(err.c_str());
        return;
    }
    uint64_t seed = 0;
    for (uint64_t s = 1; s < 200 && !seed; ++s) {
        eng::rng().seed(s);
        e.load_scene();
        if (PathMakerDll::pathmaker::pathmaker_alter && PathMakerDll::pathmaker::pathmaker_alter->Number_of_path == 10)
            seed = s;
    }
    if (!seed) {
        eng::set_log_sink(nullptr);
        state.SkipWithError("no seed draws a 10-piece level");
        return;
    }
    for (auto _ : state) {
        eng::rng().seed(seed);
        MeasuredZone zone;
        e.load_scene();
        e.frame();
    }
    state.counters["pieces"] = PathMakerDll::pathmaker::pathmaker_alter->Number_of_path;
    state.counters["objects"] = static_cast<double>(e.scene().object_count());
    state.counters["zones"] = MeasuredZone::runs();
    eng::set_log_sink(nullptr);
}
BENCHMARK(BM_SceneReload)->Unit(benchmark::kMillisecond);
