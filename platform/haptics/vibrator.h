// The device's vibration motor as the game sees it: one call, "buzz this hard for this long".
//
// Each platform gives its own back end (SDL's game-controller rumble or haptic device on the
// desktop, the browser's vibration call on the web, nothing at all headless) behind this
// interface. Every request is also kept in a short history, whatever the back end did with
// it, so tests and tools can see what the game asked for.
#pragma once
#include <cstddef>
#include <deque>

namespace eng {

struct VibrationPulse {
    float strength = 0;  // 0..1
    int ms = 0;          // duration in milliseconds
    bool delivered = false;  // a device took it
};

class Vibrator {
public:
    static constexpr size_t k_history = 64;

    virtual ~Vibrator() = default;

    // Buzzes with strength in 0..1 for ms milliseconds (clamped to 1..5000); false when no
    // device took it. Out-of-range or non-finite strengths are clamped, zero does nothing.
    bool vibrate(float strength, int ms);
    // Whether a device that can vibrate is there now.
    virtual bool available() = 0;

    // The latest requests, oldest first (at most k_history).
    const std::deque<VibrationPulse>& history() const { return history_; }
    // Every request made since this vibrator was made (the history forgets old ones).
    size_t requests() const { return requests_; }
    void clear_history() { history_.clear(); }

protected:
    // Sends one pulse to the device; strength is in (0, 1], ms in [1, 5000].
    virtual bool play(float strength, int ms) = 0;

private:
    std::deque<VibrationPulse> history_;
    size_t requests_ = 0;
};

// Where nothing can vibrate (headless runs, tests): takes every pulse and only records it.
class RecordingVibrator : public Vibrator {
public:
    bool available() override { return true; }

protected:
    bool play(float, int) override { return true; }
};

}  // namespace eng
