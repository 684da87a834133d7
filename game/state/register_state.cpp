#include "game/register_game.h"

namespace game {
void register_state_components() {}
}  // namespace game
