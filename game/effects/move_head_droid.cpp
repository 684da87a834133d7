/*
 * Registers the component's name alone, with no fields or operations.
 */
#include "game/effects/move_head_droid.h"

#include "platform/core/reflect.h"

namespace game {

void move_head_droid::reflect() {
    eng::registry().add<move_head_droid>("move_head_droid");
}

}  // namespace game
