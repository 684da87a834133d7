// What the feedback and ambient effects add to a headless frame of a running level with a
// chain of 50 balls: the same run as bench_chain's ChainFrame (the built-in player presses
// StartGame and steers between frames, untimed; burnt balls are put back untimed; a run that
// ends is set up again, untimed), once with every effect on and once without them.
//
//   With:    passing balls, crown spray, sun ring (10 or 1 rays a frame), background, the saucer (it rolls and pulses
//            its lights every frame), and a head flash started on every frame.
//   Without: the ambient effect objects removed at every load and the plain ball worn.
//
//   bench_effects --benchmark_filter=EffectsFrame
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "game/chain/auto_player.h"
#include "game/chain/path_generator.h"
#include "game/effects/circle.h"
#include "game/menu/menu_ui.h"
#include "game/register_game.h"
#include "platform/app/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"

namespace {

constexpr int k_balls = 50;

std::string prefs_file(bool effects) {
    auto p = std::filesystem::temp_directory_path() /
             (effects ? "chainroll_bench_effects_on.json" : "chainroll_bench_effects_off.json");
    std::ofstream(p) << "{\"third_slide\": 1, \"cur_lvl_txt\": 3, \"nxt_lvl_txt\": 4, \"bestrec\": 20, "
                        "\"frsply\": 1, \"TimeLaunched\": 1, \"ch_indx\": "
                     << (effects ? 13 : 1) << "}";
    return p.string();
}

void strip_ambient(eng::Scene& s) {
    for (const char* name : {"Passing_balls", "Crown_spray", "Sun_ring", "Background"})
        if (eng::GameObject* o = s.find_including_inactive(name)) s.destroy(o);
}

class EffectsRun {
public:
    // ring_rays: rays the sun's corona lights a frame (the scene's own count when negative).
    explicit EffectsRun(bool effects, int ring_rays = -1) : effects_(effects), ring_rays_(ring_rays) {
        game::register_game_components();
        eng::Options o;
        o.mode = eng::RunMode::Headless;
        o.net_redirect = "http://127.0.0.1:9/";  // nothing leaves the machine
        o.prefs_path = prefs_file(effects);
        o.seed = 7;
        o.autoplay = true;
        engine_ = std::make_unique<eng::Engine>(o);
        game::attach_game_hooks(*engine_);
        eng::set_log_sink([](std::string_view) {});
        ok_ = engine_->start(error_);
        if (ok_) restart();
    }
    ~EffectsRun() {
        engine_.reset();
        eng::set_log_sink(nullptr);
    }
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    eng::Engine& engine() { return *engine_; }

    void restart() {
        eng::rng().seed(++seed_);
        engine_->load_scene();
        if (!effects_) strip_ambient(engine_->scene());
        if (ring_rays_ >= 0)
            if (eng::GameObject* sun = engine_->scene().find_including_inactive("Sun_ring"))
                if (auto* c = sun->get_component<game::circle>()) c->numObjects = ring_rays_;
        for (int i = 0; i < 600 && !started(); ++i) engine_->frame();
        for (int i = 0; i < 20; ++i) engine_->frame();
        top_up();
        for (int i = 0; i < 10; ++i) engine_->frame();
        player_ = engine_->scene().find_object_of_type<game::AutoPlayer>(true);
        if (player_) player_->set_enabled(false);
    }
    void between_frames() {
        if (player_) player_->update();
        top_up();
        if (effects_)
            if (PathGenerator* g = PathGenerator::alter_addpath) g->red_head = true;
    }
    bool running() const {
        PathGenerator* g = PathGenerator::alter_addpath;
        return g && !g->run_over() && !g->LevelFinished && started();
    }

private:
    static bool started() { return game::Menu_Ui::menu_ui_alter && game::Menu_Ui::menu_ui_alter->StartgameBool; }
    void top_up() {
        PathGenerator* g = PathGenerator::alter_addpath;
        if (!g) return;
        for (int guard = 0; static_cast<int>(g->Bodies.size()) < k_balls + 1 && guard < 4 * k_balls + 8; ++guard)
            g->CreateBall();
    }

    std::unique_ptr<eng::Engine> engine_;
    std::string error_;
    bool effects_;
    int ring_rays_;
    game::AutoPlayer* player_ = nullptr;
    uint64_t seed_ = 100;
    bool ok_ = false;
};

void BM_EffectsFrame(benchmark::State& state) {
    EffectsRun run(state.range(0) != 0, state.range(1));
    if (!run.ok()) {
        state.SkipWithError(run.error().c_str());
        return;
    }
    int64_t restarts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!run.running()) {
            run.restart();
            ++restarts;
        }
        run.between_frames();
        state.ResumeTiming();
        run.engine().frame();
    }
    state.counters["restarts"] = static_cast<double>(restarts);
    state.counters["objects"] = static_cast<double>(run.engine().scene().object_count());
}

}  // namespace

// First argument 1: every effect on; 0: none. Second: the sun's rays a frame (-1: as the
// scene has it, 10), so the corona's cost shows against one ray a frame.
BENCHMARK(BM_EffectsFrame)
    ->Args({1, -1})
    ->Args({1, 1})
    ->Args({0, -1})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000);
