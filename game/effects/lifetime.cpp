/*
 * Schedules the removal once, in awake, so changing seconds later has no effect.
 */
#include "game/effects/lifetime.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace game {

void Lifetime::awake() {
    if (seconds > 0)
        scene().destroy(game_object(), seconds);
    else
        scene().destroy(game_object());
}

}  // namespace game
