/*
 * Runs the engine's registration first, then that of each game folder; a static flag makes every
 * later call return at once.
 */
#include "game/register_game.h"

#include "platform/app/engine.h"

namespace game {

void register_game_components() {
    static bool done = false;
    if (done) return;
    done = true;
    eng::register_engine_components();
    register_state_components();
    register_level_components();
    register_chain_components();
    register_player_components();
    register_menu_components();
    register_effects_components();
    register_services_components();
}

}  // namespace game
