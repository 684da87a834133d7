/*
 * Turns its own object by the Player's TranslateSpeed on each update, once a Player exists.
 */
#include "game/effects/follow_droid.h"

#include "game/effects/global_reads.h"

namespace game {

void follow_droid::update() {
    if (!effects::steering()) return;
    transform().rotate(transform().right() * effects::steering()->TranslateSpeed * 15.f, eng::Space::Self);
}

}  // namespace game
