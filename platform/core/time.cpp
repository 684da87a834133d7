/*
 * Advances the frame clocks and holds the shared Time instance.
 */
#include "platform/core/time.h"

#include <algorithm>

namespace eng {

void Time::begin_frame(float real_dt) {
    real_dt = std::max(real_dt, 0.f);
    realtime_ += real_dt;
    // A 0.5 s frame adds 0.5 to realtime_ but only 1/3 s, times time_scale_, to time_.
    unscaled_delta_ = std::min(real_dt, k_max_frame);
    delta_ = unscaled_delta_ * time_scale_;
    time_ += delta_;
    ++frame_;
}

void Time::reset() { *this = Time{}; }

Time& time() {
    static Time t;
    return t;
}

}  // namespace eng
