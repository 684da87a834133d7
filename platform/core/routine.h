// Timed routines: C++20 coroutines owned by a component.
//
//   Routine BallSituation() { co_await wait_seconds(0.1f); ... }
//   start_routine(BallSituation());
//
// A routine runs at once up to its first wait. It is resumed by the scene at the frame phase
// its wait names, and it is destroyed, never resumed, when its component is destroyed or
// stops it. Member-function routines capture `this`; that is safe because of this lifetime.
#pragma once
#include "platform/core/coroutine.h"
#include <cstdint>
#include <exception>
#include <utility>

namespace eng {

class Component;

enum class WaitKind : uint8_t { GameTime, RealTime, NextFrame, EndOfFrame };

class Routine {
public:
    struct promise_type {
        Component* owner = nullptr;
        uint64_t id = 0;
        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // What a routine step throws ends that routine (logged), not the game.
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    Handle release() { return std::exchange(h_, {}); }

private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_{};
};

// Registers the suspended routine with its owner's scene scheduler.
void schedule_wait(Routine::Handle h, WaitKind kind, float seconds);

struct RoutineWait {
    WaitKind kind;
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { schedule_wait(h, kind, seconds); }
    void await_resume() const noexcept {}
};

// Wait this many seconds of game time (at least until the next frame).
inline RoutineWait wait_seconds(float s) { return {WaitKind::GameTime, s}; }
// Wait this many seconds of real time, whatever the time scale.
inline RoutineWait wait_realtime(float s) { return {WaitKind::RealTime, s}; }
// Wait until the next frame's routine phase.
inline RoutineWait next_frame() { return {WaitKind::NextFrame, 0.f}; }
// Wait until the end of this frame (after drawing).
inline RoutineWait end_of_frame() { return {WaitKind::EndOfFrame, 0.f}; }

}  // namespace eng
