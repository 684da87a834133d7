// How the engine plays one frame of real time: a frame longer than Time::k_long_frame (the
// machine stalled or was suspended) is played as several equal pieces, none longer than that,
// so no update steers the ball or scrolls the track by more than a short frame's worth. The
// game clock advances at most Time::k_max_frame; the rest of a stall is real time skipped.
#pragma once

namespace eng {

struct FrameSplit {
    int pieces = 1;      // frames to play, each `piece` seconds long (at least one)
    float piece = 0;     // never longer than Time::k_long_frame, never negative or NaN
    float skipped = 0;   // real time not played (beyond k_max_frame), finite and >= 0
};

// Negative and NaN lengths are an empty frame; an infinite one plays k_max_frame.
FrameSplit split_frame(float real_dt);

}  // namespace eng
