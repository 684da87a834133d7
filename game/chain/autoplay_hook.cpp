#include "game/register_game.h"
#include "platform/app/engine.h"

namespace game {
// The autoplay player attaches itself here when --autoplay is given.
void attach_game_hooks(eng::Engine& engine) { (void)engine; }
}  // namespace game
