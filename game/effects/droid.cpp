/*
 * Turns the second child each frame of a started run, at a rate read live from the steering
 * component.
 */
#include "game/effects/droid.h"

#include "game/effects/global_reads.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"

namespace game {

void droid::update() {
    if (!effects::run_started() || !effects::steering()) return;
    // A TranslateSpeed of 2 gives right() times 10.
    eng::Vec3 spin = transform().right() * effects::steering()->TranslateSpeed * 5.f;
    if (eng::GameObject* shell = game_object()->child(1)) shell->transform().rotate(spin, eng::Space::Self);
}

void droid::reflect() {
    eng::registry().add<droid>("droid");
}

}  // namespace game
