/*
 * Turns its own object by TranslateSpeed times 15 each frame, without asking whether the run has
 * started.
 */
#include "game/effects/follow_droid.h"

#include "game/effects/global_reads.h"
#include "platform/core/reflect.h"

namespace game {

void follow_droid::update() {
    if (!effects::steering()) return;
    transform().rotate(transform().right() * effects::steering()->TranslateSpeed * 15.f, eng::Space::Self);
}

void follow_droid::reflect() {
    eng::registry().add<follow_droid>("follow_droid");
}

}  // namespace game
