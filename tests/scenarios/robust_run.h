// Helpers for playing the real scene in robustness tests: handles on the main components and
// a finish that goes through the game's own path (the head ball leaves the last piece).
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/chain/path_generator.h"
#include "game/level/pathmaker.h"
#include "game/menu/menu_ui.h"
#include "game/player/player.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "tests/support/game_harness.h"

namespace robust_test {

inline PathGenerator* gen() { return PathGenerator::alter_addpath; }
inline game::Player* player() { return game::Player::Player_alter; }
inline game::Menu_Ui* menu() { return game::Menu_Ui::menu_ui_alter; }
inline PathMakerDll::pathmaker* builder() { return PathMakerDll::pathmaker::pathmaker_alter; }

// Steps until the run has started (the autoplay presses the start control), at most `limit`
// seconds of game time. True once it has.
inline bool wait_for_start(test::GameHarness& h, float limit = 5.f) {
    const float until = eng::time().time() + limit;
    while (eng::time().time() < until && !(menu() && menu()->StartgameBool)) h.step();
    return menu() && menu()->StartgameBool;
}

// Slides the whole track so that the head ball is over the ramp of the last piece, then lets
// the game see the head leave that piece, as it does when the ball rolls off its far end.
inline void finish_level() {
    PathMakerDll::pathmaker* pm = builder();
    ASSERT_NE(pm, nullptr);
    ASSERT_FALSE(pm->_path.empty());
    eng::GameObject* last = pm->_path.back();
    const eng::Transform& t = last->transform();
    const float far_end = t.position().z + t.lossy_scale().z * 0.5f;
    const float head_z = gen()->transform().position().z;
    const float dz = head_z + 0.02f * t.lossy_scale().z - far_end;
    for (eng::GameObject* o : pm->_path) o->transform().translate({0, 0, dz}, eng::Space::World);
    for (eng::GameObject* o : pm->collectorlst) o->transform().translate({0, 0, dz}, eng::Space::World);
    eng::Collision c;
    c.other = last;
    gen()->on_collision_exit(c);
}

}  // namespace robust_test
