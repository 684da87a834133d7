#include "game/register_game.h"

namespace game {
void register_services_components() {}
}  // namespace game
