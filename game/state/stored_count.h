// Arithmetic on stored counters (levels, totals, win counts). The store holds 32-bit values and
// accepts anything a file says, so a count already at the top of the range stays there instead
// of wrapping to a negative number.
#pragma once
#include <cstdint>
#include <limits>

namespace game {

inline int32_t add_saturated(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + static_cast<int64_t>(b);
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

}  // namespace game
