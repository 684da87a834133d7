#include "game/register_game.h"

namespace game {
void register_chain_components() {}
}  // namespace game
