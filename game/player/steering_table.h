// What each character does to the steering: sideways bounds set every rolling frame, and the
// animation states played while moving. Numbering as fixed in game/state/character_index.h:
// the football takes the +-0.25 bounds and the droid the "droid_left"/"droid_right" states.
#pragma once
#include <optional>

namespace game {

struct SteeringRow {
    std::optional<float> bound;            // right_amount = bound, left_amount = -bound; none: unchanged
    const char* toward_plus_x = nullptr;   // state while moving toward +x
    const char* toward_minus_x = nullptr;  // state while moving toward -x
};

// The row of a stored character index; any index without a row steers plainly.
SteeringRow steering_row(int character_index);

}  // namespace game
