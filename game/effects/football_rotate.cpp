/*
 * Adds a spin scaled by ShiftSpeed during a run, then calls the shared reset.
 */
#include "game/effects/football_rotate.h"

#include "game/effects/global_reads.h"
#include "game/effects/model_spin_reset.h"
#include "platform/core/reflect.h"

namespace game {

void football_rotate::update() {
    if (effects::run_started() && effects::gameplay())
        transform().rotate(transform().right() * effects::gameplay()->ShiftSpeed * 1.5f, eng::Space::Self);
    // Outside the run check, so the model is also straightened before the run starts.
    effects::reset_spin_on_interval(*this, interval);
}

void football_rotate::reflect() {
    eng::registry().add<football_rotate>("football_rotate");
}

}  // namespace game
