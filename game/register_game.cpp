#include "game/register_game.h"

#include <mutex>

#include "platform/app/register_engine.h"

namespace game {

void register_game_components() {
    // Once per process, like the engine's list: a name registered twice is an error.
    static std::once_flag once;
    std::call_once(once, [] {
        eng::register_engine_components();
        register_level_components();
        register_chain_components();
        register_player_components();
        register_menu_components();
        register_effects_components();
        register_services_components();
    });
}

}  // namespace game
