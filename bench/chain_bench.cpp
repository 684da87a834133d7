// What one headless frame of a running level costs with a chain of N balls behind the head.
// The built-in player presses StartGame through the screen UI, the chain is grown with
// CreateBall, and from then on the player steers between frames, untimed: it stands in for a
// person's finger and is no part of the game's frame. Balls that burn off at obstacles are put
// back between frames (untimed too), so every timed frame carries the full chain; a run that
// ends or a level that finishes is set up again, untimed.
//
//   bench_chain --benchmark_filter=ChainFrame
// The cost should grow linearly with N (the benchmark reports the fitted complexity).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "bench/measured_zone.h"
#include "game/chain/auto_player.h"
#include "game/chain/path_generator.h"
#include "game/menu/menu_ui.h"
#include "game/register_game.h"
#include "platform/app/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"

namespace {

std::string prefs_file() {
    auto p = std::filesystem::temp_directory_path() / "chainroll_bench_chain.json";
    // Tutorial seen, a level past the first speed rows, the plain ball.
    std::ofstream(p) << "{\"third_slide\": 1, \"cur_lvl_txt\": 3, \"nxt_lvl_txt\": 4, \"bestrec\": 20, "
                        "\"frsply\": 1, \"ch_indx\": 1}";
    return p.string();
}

class ChainRun {
public:
    explicit ChainRun(int balls) : balls_(balls) {
        game::register_game_components();
        eng::Options o;
        o.mode = eng::RunMode::Headless;
        o.net_redirect = "http://127.0.0.1:9/";  // nothing leaves the machine
        o.prefs_path = prefs_file();
        o.seed = 7;
        o.autoplay = true;  // steering keeps the run alive; it presses nothing we do not
        engine_ = std::make_unique<eng::Engine>(o);
        game::attach_game_hooks(*engine_);
        eng::set_log_sink([](std::string_view) {});
        ok_ = engine_->start(error_);
        if (ok_) restart();
    }
    ~ChainRun() {
        engine_.reset();
        eng::set_log_sink(nullptr);
    }
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    eng::Engine& engine() { return *engine_; }

    // A fresh level with the run started and the chain grown to its length.
    void restart() {
        eng::rng().seed(++seed_);
        engine_->load_scene();
        // The built-in player presses StartGame through the screen UI, as a person would, and
        // steers from then on.
        for (int i = 0; i < 600 && !started(); ++i) engine_->frame();
        for (int i = 0; i < 20; ++i) engine_->frame();
        top_up();
        for (int i = 0; i < 10; ++i) engine_->frame();  // let the new balls settle into line
        player_ = engine_->scene().find_object_of_type<game::AutoPlayer>(true);
        if (player_) player_->set_enabled(false);
    }
    // The player's look and tap for the next frame (its tap lands at the next frame's start,
    // exactly as when it runs inside a frame).
    void steer() {
        if (player_) player_->update();
    }
    // False when the level has to be set up again before the next timed frame.
    bool running() const {
        PathGenerator* g = PathGenerator::alter_addpath;
        return g && !g->run_over() && !g->LevelFinished && started();
    }
    static bool started() { return game::Menu_Ui::menu_ui_alter && game::Menu_Ui::menu_ui_alter->StartgameBool; }
    void top_up() {
        PathGenerator* g = PathGenerator::alter_addpath;
        if (!g) return;
        for (int guard = 0; static_cast<int>(g->Bodies.size()) < balls_ + 1 && guard < 4 * balls_ + 8; ++guard)
            g->CreateBall();
    }
    size_t chain() const {
        PathGenerator* g = PathGenerator::alter_addpath;
        return g ? g->Bodies.size() - 1 : 0;
    }

private:
    std::unique_ptr<eng::Engine> engine_;
    std::string error_;
    int balls_;
    game::AutoPlayer* player_ = nullptr;
    uint64_t seed_ = 100;
    bool ok_ = false;
};

void BM_ChainFrame(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    ChainRun run(balls);
    if (!run.ok()) {
        state.SkipWithError(run.error().c_str());
        return;
    }
    double chain_sum = 0;
    int64_t restarts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!run.running()) {
            run.restart();
            ++restarts;
        }
        run.top_up();
        run.steer();
        state.ResumeTiming();
        {
            MeasuredZone zone;
            run.engine().frame();
        }
        chain_sum += static_cast<double>(run.chain());
    }
    state.SetComplexityN(balls);
    state.counters["chain"] = chain_sum / static_cast<double>(state.iterations());
    state.counters["restarts"] = static_cast<double>(restarts);
    state.counters["objects"] = static_cast<double>(run.engine().scene().object_count());
    state.counters["zones"] = MeasuredZone::runs();
}

}  // namespace

BENCHMARK(BM_ChainFrame)
    ->Arg(10)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000)
    ->Complexity(benchmark::oN);
