#include "game/register_game.h"

namespace game {
void register_level_components() {}
}  // namespace game
