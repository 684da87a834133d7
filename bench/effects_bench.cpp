// What the feedback and ambient effects cost per frame of a run: the real game under the
// autoplay player, with every effect on (passing balls, crown spray, sun ring, background,
// a character that carries cosmetics, head flashes kept going), against the same run with
// the ambient effect objects removed and the plain ball worn.
//
//   bench_effects --benchmark_filter=Run
// Arg 1 (Offscreen) also draws every frame into an offscreen GL context, where one exists.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "game/chain/path_generator.h"
#include "game/register_game.h"
#include "platform/app/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace {

std::string prefs_file(bool effects) {
    auto p = std::filesystem::temp_directory_path() /
             (effects ? "chainroll_bench_fx_on.json" : "chainroll_bench_fx_off.json");
    // Tutorial seen, level 3; the saucer (lights pulse every frame) or the plain ball.
    std::ofstream(p) << "{\"third_slide\": 1, \"cur_lvl_txt\": 3, \"nxt_lvl_txt\": 4, \"bestrec\": 20, \"ch_indx\": "
                     << (effects ? 13 : 1) << "}";
    return p.string();
}

void strip_ambient(eng::Scene& s) {
    for (const char* name : {"Passing_balls", "Crown_spray", "Sun_ring", "Background"})
        if (eng::GameObject* o = s.find_including_inactive(name)) s.destroy(o);
}

void run_frames(benchmark::State& state, bool effects) {
    game::register_game_components();
    eng::Options o;
    o.mode = state.range(0) ? eng::RunMode::Offscreen : eng::RunMode::Headless;
    o.prefs_path = prefs_file(effects);
    o.seed = 5;
    o.autoplay = true;
    eng::Engine e(o);
    game::attach_game_hooks(e);
    eng::set_log_sink([](std::string_view) {});
    std::string err;
    if (!e.start(err)) {
        eng::set_log_sink(nullptr);
        state.SkipWithError(err.c_str());
        return;
    }
    if (!effects) {
        auto previous = e.on_scene_loaded;
        e.on_scene_loaded = [previous](eng::Engine& en) {
            if (previous) previous(en);
            strip_ambient(en.scene());
        };
        strip_ambient(e.scene());
    }
    // Into the run: the autoplay player starts it within the first seconds.
    for (int i = 0; i < 240; ++i) e.frame(1.f / 60.f);
    for (auto _ : state) {
        if (effects)
            if (PathGenerator* g = PathGenerator::alter_addpath) g->red_head = true;  // a flash every frame
        e.frame(1.f / 60.f);
    }
    state.counters["objects"] = static_cast<double>(e.scene().object_count());
    eng::set_log_sink(nullptr);
}

void BM_RunFrameWithEffects(benchmark::State& state) { run_frames(state, true); }
void BM_RunFrameWithoutEffects(benchmark::State& state) { run_frames(state, false); }

}  // namespace

BENCHMARK(BM_RunFrameWithEffects)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(1200);
BENCHMARK(BM_RunFrameWithoutEffects)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(1200);
