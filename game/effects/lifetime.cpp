/*
 * Schedules the object's destruction once, in awake, so seconds must be set by then; later changes
 * have no effect.
 */
#include "game/effects/lifetime.h"

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/scene.h"

namespace game {

void Lifetime::awake() {
    if (seconds > 0)
        scene().destroy(game_object(), seconds);
    else
        scene().destroy(game_object());
}

void Lifetime::reflect() {
    eng::registry().add<Lifetime>("Lifetime").field("seconds", &Lifetime::seconds);
}

}  // namespace game
