#include "game/player/player.h"
#include "game/register_game.h"
#include "platform/scene_file/scene_contract.h"

namespace game {

void register_player_components() {
    Player::reflect();

    // The menu finds the steering component on the object named "Player".
    eng::scene_contract().object("Player", {"Player"});
}

}  // namespace game
