#include "platform/core/frame_split.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"

namespace eng {

FrameSplit split_frame(float dt) {
    FrameSplit s;
    if (!(dt > 0)) return s;  // zero, negative or not a number: one empty frame
    const float played = std::min(dt, Time::k_max_frame);
    s.skipped = std::isfinite(dt) ? dt - played : 0.f;
    // Counted up, not derived from a rounded quotient: the pieces always fit the limit.
    s.pieces = std::max(1, static_cast<int>(std::ceil(played / Time::k_long_frame)));
    s.piece = played / static_cast<float>(s.pieces);
    while (s.piece > Time::k_long_frame) s.piece = played / static_cast<float>(++s.pieces);
    return s;
}

}  // namespace eng
