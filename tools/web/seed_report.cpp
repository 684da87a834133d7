// What a seed makes of the game, as text to compare between builds (tools/web/compare_seeds.sh
// runs the desktop build and the browser build under node): the level's layout after the
// first frame (every path piece, obstacle and hoop with its place), then one autoplayed run
// and how it ended.
//   seed_report SCENE PREFS_FILE SEED
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/register_game.h"
#include "platform/app/engine.h"
#include "platform/app/app_control.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace {

// Rounded to a millimetre: a place, not the last bits of its arithmetic.
double mm(float v) {
    const double r = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
    return r == 0 ? 0 : r;  // no "-0.000"
}

void print_layout(const eng::Transform& t, const std::string& path) {
    const eng::GameObject* o = t.game_object();
    const std::string here = path.empty() ? o->name() : path + "/" + o->name();
    const std::string& tag = o->tag();
    if (o->active_in_hierarchy() && (tag == "Touch" || tag == "Obstacle" || tag == "Collector")) {
        const eng::Vec3 p = t.position();
        std::printf("layout %s [%s] %.3f %.3f %.3f\n", here.c_str(), tag.c_str(), mm(p.x), mm(p.y), mm(p.z));
    }
    for (const eng::Transform* c : t.children()) print_layout(*c, here);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: seed_report SCENE PREFS_FILE SEED\n");
        return 2;
    }
    // The game's own log goes to standard error: standard output is the report alone.
    eng::set_log_sink([](std::string_view line) { std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data()); });
    game::register_game_components();
    eng::Options o;
    o.mode = eng::RunMode::Headless;
    o.scene_path = argv[1];
    o.prefs_path = argv[2];
    o.seed = std::strtoull(argv[3], nullptr, 10);
    o.autoplay = true;
    o.runs = 1;
    o.seconds = 300.f;
    eng::Engine engine(o);
    game::attach_game_hooks(engine);
    std::string error;
    if (!engine.start(error)) {
        std::fprintf(stderr, "seed_report: %s\n", error.c_str());
        return 1;
    }
    engine.frame();
    for (const eng::GameObject* r : engine.scene().roots()) print_layout(r->transform(), "");
    while (!engine.should_quit()) engine.frame();
    std::printf("ended after %llu frames, %.3f s of game time, %d run(s)\n",
                static_cast<unsigned long long>(eng::time().frame_count()), mm(eng::time().time()),
                eng::app_control().runs_ended());
    std::fflush(stdout);
    // What the run left in the store (the same writer on every platform).
    if (FILE* f = std::fopen(argv[2], "rb")) {
        char buf[4096];
        size_t n;
        std::fputs("preferences ", stdout);
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) std::fwrite(buf, 1, n, stdout);
        std::fclose(f);
        std::fputs("\n", stdout);
    }
    return 0;
}
