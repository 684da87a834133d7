/*
 * Limits a pulse to playable ranges, sends it and records the outcome.
 */
#include "platform/haptics/vibrator.h"

#include <algorithm>
#include <cmath>

namespace eng {

bool Vibrator::vibrate(float strength, int ms) {
    // NaN fails every comparison, so it needs its own test; calls refused here are not recorded.
    if (!std::isfinite(strength) || strength <= 0) return false;
    strength = std::min(strength, 1.f);
    ms = std::clamp(ms, 1, 5000);
    const bool delivered = play(strength, ms);
    ++requests_;
    history_.push_back({strength, ms, delivered});
    if (history_.size() > k_history) history_.pop_front();
    return delivered;
}

}  // namespace eng
