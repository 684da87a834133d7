// The level layout: one whole build of a 10-piece level (MakePaths and the spawn of every
// piece, obstacle, ball and hoop), and the first physics step that settles it.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "game/level/pathmaker.h"
#include "game/register_game.h"
#include "platform/app/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

namespace {

struct LevelWorld {
    LevelWorld() {
        game::register_game_components();
        prefs_path = (std::filesystem::temp_directory_path() / "chainroll_level_bench_prefs.json").string();
        {
            eng::Prefs p;
            p.open(prefs_path);
            p.set_int("third_slide", 1);
            p.set_int("cur_lvl_txt", 20);
            p.set_int("bestrec", 50);
            p.set_int("frsply", 1);
        }
        eng::Options o;
        o.mode = eng::RunMode::Headless;
        o.net_redirect = "http://127.0.0.1:9/";  // nothing leaves the machine
        o.prefs_path = prefs_path;
        o.seed = 3;
        engine = std::make_unique<eng::Engine>(o);
        game::attach_game_hooks(*engine);
        eng::set_log_sink([](std::string_view) {});
        ok = engine->start(error);
        level = PathMakerDll::pathmaker::pathmaker_alter;
    }
    ~LevelWorld() {
        PathMakerDll::pathmaker::pathmaker_alter = level;
        engine.reset();
        eng::set_log_sink(nullptr);
        std::filesystem::remove(prefs_path);
    }
    // A second builder below the level's own track, drawing 10 pieces; its build runs when
    // the object is switched on.
    PathMakerDll::pathmaker* builder() {
        eng::GameObject* o = engine->scene().create_object("bench builder");
        o->set_active(false);
        auto* b = o->add_component<PathMakerDll::pathmaker>();
        b->PrefabPath = level->PrefabPath;
        b->PrefabObstacle = level->PrefabObstacle;
        b->collector = level->collector;
        b->Install_Ball = level->Install_Ball;
        b->ball_color = level->ball_color;
        b->NumberOfPath.fill(10);
        b->_yDirection = -500;
        return b;
    }
    void clear(PathMakerDll::pathmaker* b) {
        eng::Scene& s = engine->scene();
        for (auto* p : b->_path) s.destroy(p);
        for (auto* h : b->collectorlst) s.destroy(h);
        s.destroy(b->game_object());
        s.flush_destroyed();
    }
    std::string prefs_path, error;
    std::unique_ptr<eng::Engine> engine;
    PathMakerDll::pathmaker* level = nullptr;
    bool ok = false;
};

}  // namespace

static void BM_BuildTenPieceLevel(benchmark::State& state) {
    LevelWorld w;
    if (!w.ok) {
        state.SkipWithError(w.error.c_str());
        return;
    }
    size_t made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* b = w.builder();
        const size_t before = w.engine->scene().object_count();
        state.ResumeTiming();
        b->game_object()->set_active(true);  // MakePaths
        state.PauseTiming();
        made = w.engine->scene().object_count() - before;
        w.clear(b);
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(made);
}
BENCHMARK(BM_BuildTenPieceLevel)->Unit(benchmark::kMicrosecond);

// The build plus the first frame after it: the physics world takes in every new collider and
// the balancers and pickups have their first contacts.
static void BM_BuildTenPieceLevelAndFirstFrame(benchmark::State& state) {
    LevelWorld w;
    if (!w.ok) {
        state.SkipWithError(w.error.c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto* b = w.builder();
        state.ResumeTiming();
        b->game_object()->set_active(true);
        w.engine->frame(1.f / 60.f);
        state.PauseTiming();
        w.clear(b);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildTenPieceLevelAndFirstFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
