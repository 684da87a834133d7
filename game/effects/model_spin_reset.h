// The shared step of football_rotate and ragbi_rotate: every `interval` frames the model and
// its parent go back to no rotation (the spin of this frame is applied first, then dropped).
#pragma once
#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace game::effects {

inline void reset_spin_on_interval(eng::Component& model, int interval) {
    if (interval <= 0 || eng::time().frame_count() % static_cast<uint64_t>(interval) != 0) return;
    if (eng::Transform* parent = model.transform().parent()) parent->set_rotation(eng::Quat{1, 0, 0, 0});
    model.transform().set_rotation(eng::Quat{1, 0, 0, 0});
}

}  // namespace game::effects
