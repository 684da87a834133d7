/*
 * Advances the real and game clocks together, once per frame.
 */
#include "platform/core/time.h"

#include <algorithm>

#include "platform/core/run_state.h"

namespace eng {

void Time::begin_frame(float real_dt, bool game_clock_runs) {
    real_dt = std::max(real_dt, 0.f);
    // Added before the cap: a 0.5 s frame moves realtime_ by 0.5 but unscaled_delta_ is 1/3.
    realtime_ += real_dt;
    unscaled_delta_ = std::min(real_dt, k_max_frame);
    delta_ = game_clock_runs ? unscaled_delta_ * time_scale_ : 0.f;
    time_ += delta_;
    ++frame_;
}

void Time::reset() { *this = Time{}; }

Time& time() {
    static Time& t = run_state().part<Time>();
    return t;
}

}  // namespace eng
