// Frame time, game clock, real clock and frame counter. The engine advances it; everything
// else reads it through eng::time().
#pragma once
#include <cstdint>

namespace eng {

class Time {
public:
    static constexpr float k_fixed_step = 0.02f;
    static constexpr float k_max_frame = 1.f / 3.f;
    // The longest frame the game plays in one piece: the engine runs a longer one (a stall)
    // as several frames of at most this length, so no single update moves anything far.
    static constexpr float k_long_frame = 1.f / 20.f;

    float delta_time() const { return in_fixed_ ? k_fixed_step * time_scale_ : delta_; }
    float unscaled_delta_time() const { return unscaled_delta_; }
    float fixed_delta_time() const { return k_fixed_step; }
    float time() const { return time_; }                // game clock, seconds
    float realtime() const { return realtime_; }        // real clock since start, seconds
    float time_since_level_load() const { return time_ - level_start_; }
    uint64_t frame_count() const { return frame_; }
    float time_scale() const { return time_scale_; }
    void set_time_scale(float s) { time_scale_ = s < 0 ? 0 : s; }

    // Engine side. begin_frame clamps the real frame time and advances the clocks; the game
    // clock stands still (delta_time 0) in a frame whose scene stands still.
    void begin_frame(float real_dt, bool game_clock_runs = true);
    // Real time that passed without being played (the part of a stall beyond k_max_frame).
    void skip_realtime(float s) { realtime_ += s > 0 ? s : 0; }
    void set_in_fixed(bool f) { in_fixed_ = f; }
    bool in_fixed() const { return in_fixed_; }
    void mark_level_load() { level_start_ = time_; }
    void reset();

private:
    float delta_ = 0, unscaled_delta_ = 0, time_ = 0, realtime_ = 0, level_start_ = 0;
    float time_scale_ = 1;
    uint64_t frame_ = 0;
    bool in_fixed_ = false;
};

Time& time();

}  // namespace eng
