#include "game/register_game.h"
namespace game {
void register_game_components() {}
}
