// Small shared reads for the character cosmetics and the ambient effects: the global
// instances they look at, each read guarded so that a component living in a fixture scene
// (or on a model shown before the gameplay objects exist) simply waits.
#pragma once
#include "game/chain/path_generator.h"
#include "game/menu/menu_ui.h"
#include "game/player/player.h"

namespace game::effects {

// True once the player has started the run.
inline bool run_started() { return Menu_Ui::menu_ui_alter && Menu_Ui::menu_ui_alter->StartgameBool; }

inline PathGenerator* gameplay() { return PathGenerator::alter_addpath; }
inline Player* steering() { return Player::Player_alter; }

// The normalised linear blend of two rotations along the shorter way round.
inline eng::Quat nlerp(const eng::Quat& a, eng::Quat b, float t) {
    t = eng::clamp01(t);
    if (glm::dot(a, b) < 0) b = -b;
    return glm::normalize(
        eng::Quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t));
}

}  // namespace game::effects
