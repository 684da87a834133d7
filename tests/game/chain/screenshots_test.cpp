// Pictures of a run for people to look at (not run by default):
//   SDL_VIDEODRIVER=offscreen build/<dir>/test_game_chain --gtest_also_run_disabled_tests
//       --gtest_filter='*Screenshots*'
// The built-in player collects a chain, then lets go of the steering, so that the chain burns
// on the obstacles and the run is lost; PNGs every 0.1 s go to $CHAIN_SHOTS (default
// /tmp/chain_shots_burn).
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "game/chain/path_generator.h"
#include "game/register_game.h"
#include "platform/app/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "tests/game/chain/chain_fixture.h"

namespace chain_test {
namespace {

TEST(ChainScreenshots, DISABLED_BurnAndRetry) {
    const char* dir = std::getenv("CHAIN_SHOTS");
    const std::string shots = dir ? dir : "/tmp/chain_shots_burn";
    std::filesystem::create_directories(shots);
    const std::string prefs = shots + "/prefs.json";
    std::ofstream(prefs) << R"({"third_slide": 1, "frsply": 1, "cur_lvl_txt": 2, "nxt_lvl_txt": 3, "ch_indx": 1})";
    game::register_game_components();
    eng::Options o;
    o.mode = eng::RunMode::Offscreen;
    o.prefs_path = prefs;
    o.seed = 11;
    o.autoplay = true;
    o.shots_dir = shots;
    o.shot_every = 0.1f;
    o.net_redirect = test::k_closed_local_port;
    eng::Engine engine(o);
    game::attach_game_hooks(engine);
    std::string error;
    ASSERT_TRUE(engine.start(error)) << error;
    // Play until the chain is long, then let go.
    for (int i = 0; i < 60 * 60; ++i) {
        engine.frame();
        PathGenerator* g = PathGenerator::alter_addpath;
        if (g && g->Bodies.size() >= 9 && g->bounceMode == 0 && !g->Bounce_bool) break;
    }
    if (eng::GameObject* player = engine.scene().find("AutoPlayer")) engine.scene().destroy(player);
    for (int i = 0; i < 8 * 60; ++i) engine.frame();
    EXPECT_TRUE(PathGenerator::alter_addpath->run_over());
}

}  // namespace
}  // namespace chain_test
