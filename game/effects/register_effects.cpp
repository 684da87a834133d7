#include "game/register_game.h"

namespace game {
void register_effects_components() {}
}  // namespace game
