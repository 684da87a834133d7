#include "game/chain/auto_player.h"
#include "game/register_game.h"
#include "platform/app/engine.h"

namespace game {

// With --autoplay, every load of the scene gets a player of its own.
void attach_game_hooks(eng::Engine& engine) {
    if (!engine.options().autoplay) return;
    auto previous = engine.on_scene_loaded;
    engine.on_scene_loaded = [previous](eng::Engine& e) {
        if (previous) previous(e);
        e.scene().create_object("AutoPlayer")->add_component<AutoPlayer>();
    };
}

}  // namespace game
