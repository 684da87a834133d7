#include "game/register_game.h"

namespace game {
void register_player_components() {}
}  // namespace game
