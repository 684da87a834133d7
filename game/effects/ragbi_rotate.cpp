/*
 * Rolls the object on each update of a started run, by a step proportional to ShiftSpeed.
 */
#include "game/effects/ragbi_rotate.h"

#include "game/effects/global_reads.h"
#include "game/effects/model_spin_reset.h"
#include "platform/core/reflect.h"

namespace game {

void ragbi_rotate::update() {
    if (effects::run_started() && effects::gameplay())
        transform().rotate(transform().forward() * effects::gameplay()->ShiftSpeed * 1.5f, eng::Space::Self);
    // Called outside the condition, so it happens even while nothing rolls.
    effects::reset_spin_on_interval(*this, interval);
}

void ragbi_rotate::reflect() {
    eng::registry().add<ragbi_rotate>("ragbi_rotate");
}

}  // namespace game
