// Pictures of what a player sees of the track and its feedback (not run by default):
//   SDL_VIDEODRIVER=offscreen build/<dir>/test_game_chain --gtest_also_run_disabled_tests
//       --gtest_filter='GameplayShots.*'
// Each case writes PNGs every 0.1 s of game time under $GAMEPLAY_SHOTS/<case> (default
// /tmp/gameplay_shots) and prints the game times worth looking at.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "game/chain/auto_player.h"
#include "game/chain/path_generator.h"
#include "game/level/pathmaker.h"
#include "game/menu/menu_ui.h"
#include "game/player/player.h"
#include "game/register_game.h"
#include "platform/app/engine.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/core/time.h"
#include "platform/physics/physics_world.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/ui_text.h"
#include "tests/game/chain/chain_fixture.h"

namespace chain_test {
namespace {

struct ShotRun {
    std::unique_ptr<eng::Engine> engine;
    explicit ShotRun(const std::string& name, const std::string& prefs_json, uint64_t seed, bool autoplay) {
        const char* dir = std::getenv("GAMEPLAY_SHOTS");
        const std::string shots = std::string(dir ? dir : "/tmp/gameplay_shots") + "/" + name;
        std::filesystem::remove_all(shots);
        std::filesystem::create_directories(shots);
        const std::string prefs = shots + "/prefs.json";
        std::ofstream(prefs) << prefs_json;
        game::register_game_components();
        eng::Options o;
        o.mode = eng::RunMode::Offscreen;
        o.net_redirect = test::k_closed_local_port;
        o.prefs_path = prefs;
        o.seed = seed;
        o.autoplay = autoplay;
        o.shots_dir = shots;
        o.shot_every = 0.1f;
        engine = std::make_unique<eng::Engine>(o);
        game::attach_game_hooks(*engine);
        eng::set_log_sink([](std::string_view) {});
        std::string error;
        EXPECT_TRUE(engine->start(error)) << error;
    }
    ~ShotRun() {
        engine.reset();
        eng::set_log_sink(nullptr);
    }
    PathGenerator* gen() const { return PathGenerator::alter_addpath; }
    void point_connectivity_home() {
        if (gen()) gen()->connectivity_url = "http://127.0.0.1:9/";
    }
};

const char* k_level1 = R"({"third_slide": 1, "frsply": 1, "cur_lvl_txt": 1, "nxt_lvl_txt": 2, "bestrec": 30})";

// Marker praises (ramp and hoop), the hoop counter and the gate reward on the floating text.
TEST(GameplayShots, DISABLED_PraiseCounterAndReward) {
    ShotRun run("praise_reward", k_level1, 5, true);
    run.point_connectivity_home();
    auto* jump = run.engine->scene().find_including_inactive("Jump")->get_component<eng::AudioSource>();
    int plays = jump->play_count();
    bool reward_seen = false;
    for (int f = 0; f < 60 * 30 && !(run.gen() && run.gen()->run_over()); ++f) {
        run.engine->frame();
        PathGenerator* g = run.gen();
        if (jump->play_count() != plays) {
            plays = jump->play_count();
            std::printf("praise at %.2f s: %s (bounce mode %d)\n", eng::time().time(), g->emoji_txt->text().c_str(),
                        g->bounceMode);
        }
        if (!reward_seen && run.engine->scene().find("floting_Score_txt (gate reward)")) {
            reward_seen = true;
            std::printf("gate reward text at %.2f s: %s\n", eng::time().time(), g->plus_score_txtmesh->text().c_str());
        }
    }
}

// A run lost at a closed gate: once airborne the player is let go and the hoop ahead turned so
// that its gate blocks the ball's lane; the interstitial follows 3 s after the loss.
TEST(GameplayShots, DISABLED_HoopLossThenInterstitial) {
    // A total under 17: the hoops do not spin yet, so the turn found stays.
    ShotRun run("hoop_loss", R"({"third_slide": 1, "frsply": 1, "cur_lvl_txt": 1, "nxt_lvl_txt": 2, "bestrec": 10})", 5,
                true);
    run.point_connectivity_home();
    float roll = -1;
    float lost_at = -1;
    for (int f = 0; f < 60 * 40; ++f) {
        run.engine->frame();
        PathGenerator* g = run.gen();
        if (!g) continue;
        if (lost_at < 0 && g->run_over()) {
            lost_at = eng::time().time();
            std::printf("lost at %.2f s: %s\n", lost_at, g->end_reason().c_str());
        }
        if (lost_at >= 0 && eng::time().time() > lost_at + 4.f) break;
        if (g->bounceMode == 1 && !g->run_over() && g->CollectorPrfCnt < g->amount_ball_recive) {
            // The hoop ahead is turned (as hoops spin on later levels) until a part of its gate
            // blocks the ball's lane at the height the ball will have there (it climbs 0.8 a
            // second at 22 a second along the track); the player is let go.
            auto* world = eng::service<eng::PhysicsWorld>();
            eng::Transform& head = g->Bodies[0]->transform();
            eng::GameObject* hoop = PathMakerDll::pathmaker::pathmaker_alter->collectorlst[0];
            const float to_hoop = hoop->transform().position().z - head.position().z;
            if (roll < 0 && to_hoop > 3.f) {
                for (int r = 0; r < 360 && roll < 0; r += 3) {
                    hoop->transform().set_rotation(eng::euler(0, 180, static_cast<float>(r)));
                    // The ball passes 0.9 to 1.2 above the hoop's centre: blocked at all of them.
                    eng::RaycastHit hit;
                    bool blocked = true;
                    for (float up : {0.85f, 1.f, 1.15f, 1.3f}) {
                        const eng::Vec3 c = hoop->transform().position();
                        const eng::Vec3 from{head.position().x, c.y + up, c.z - 2.5f};
                        blocked = blocked && world->raycast(from, {0, 0, 1}, 3.f, eng::k_all_layers, hit, false) &&
                                  hit.object && hit.object != hoop && hit.object->compare_tag("Collector");
                    }
                    if (blocked) {
                        roll = static_cast<float>(r);
                        if (eng::GameObject* p = run.engine->scene().find("AutoPlayer")) run.engine->scene().destroy(p);
                        std::printf("hoop turned to %d degrees at %.2f s (%s)\n", r, eng::time().time(),
                                    hit.object->name().c_str());
                    }
                }
            }
        }
    }
    EXPECT_GE(lost_at, 0.f);
}

// A gate opened with a full chain on the level's first piece: the reward rises on its floating
// text a second after the take-off.
TEST(GameplayShots, DISABLED_GateRewardText) {
    ShotRun run("gate_reward", R"({"third_slide": 1, "frsply": 1, "cur_lvl_txt": 6, "nxt_lvl_txt": 7, "bestrec": 30})", 5,
                true);
    run.point_connectivity_home();
    float opened = -1;
    for (int f = 0; f < 60 * 30; ++f) {
        run.engine->frame();
        PathGenerator* g = run.gen();
        if (!g || g->run_over()) continue;
        // Fill the chain's count just before the first take-off: the gate opens there.
        if (opened < 0 && g->bounceMode == 0 && game::Menu_Ui::menu_ui_alter && game::Menu_Ui::menu_ui_alter->StartgameBool)
            g->CollectorPrfCnt = std::max(g->CollectorPrfCnt, g->amount_ball_recive);
        if (opened < 0 && g->OpenTGate) {
            opened = eng::time().time();
            std::printf("gate opened at %.2f s\n", opened);
        }
        if (opened >= 0 && eng::time().time() > opened + 2.5f) break;
    }
    EXPECT_GE(opened, 0.f);
}

// The black ball on the dark grey track colour.
TEST(GameplayShots, DISABLED_HeadOnTheGreyTrack) {
    ShotRun run("grey_track", R"({"third_slide": 1, "frsply": 1, "cur_lvl_txt": 1, "nxt_lvl_txt": 2, "bestrec": 30, "ch_indx": 1})",
                5, true);
    run.point_connectivity_home();
    for (int f = 0; f < 60 * 6; ++f) {
        run.engine->frame();
        if (PathGenerator* g = run.gen()) {
            g->LerpedColor_pth_cltr = g->LerpedColor_pth_cltr1 = g->PathColor[4];
        }
    }
}

}  // namespace
}  // namespace chain_test
