/*
 * Drives the background material's colour from the game clock: start sets the resting tint, and
 * update leaves it alone until the gameplay component reports LevelFinished.
 */
#include "game/effects/background_settings.h"

#include "game/effects/global_reads.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/render/mesh_renderer.h"

namespace game {

void background_settings::start() {
    if (auto* r = get_component<eng::MeshRenderer>()) r->material()->set_color("_Color", k_rest);
}

void background_settings::update() {
    PathGenerator* g = effects::gameplay();
    if (!g || !g->LevelFinished) return;
    // The blend factor runs from 0 to 8 and back on the game clock, not from the finish.
    if (auto* r = get_component<eng::MeshRenderer>())
        r->material()->set_color(eng::lerp(k_rest, k_dark, eng::pingpong(eng::time().time(), 8.f)));
}

void background_settings::reflect() {
    eng::registry().add<background_settings>("background_settings");
}

}  // namespace game
