#include "game/register_game.h"

namespace game {
void register_menu_components() {}
}  // namespace game
