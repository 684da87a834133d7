// The scene's part of one frame, in the engine's fixed order. The engine, every test fixture
// and every benchmark step frames through SceneFrame::run, so the order is written once:
//
//      hooks.frozen: asked first; while it says so the scene stands still: its game clock does
//      not move and only 2, 9 and 11 run
//   1. the clocks advance (Time::begin_frame)
//   2. hooks.begin: input, screen controls, services (the engine's; fixtures may give their own)
//   3. fixed steps from the accumulator, each inside the fixed-step flag: every FixedUpdate,
//      then hooks.physics (one physics step, whose contact callbacks run inside it)
//   4. Start for components that have not started, 5. every Update
//   6. routines waiting for game time or the next frame, and due delayed calls
//   7. hooks.animate (animations advance; LateUpdate then sees this frame's values)
//   8. every LateUpdate (camera follow reads the positions this frame settled)
//   9. hooks.draw
//  10. routines waiting for the end of the frame
//  11. objects destroyed during the frame are removed
//
// One call is one frame: nothing in it waits or sleeps, so a browser's frame callback can call
// it once per frame. A frame longer than Time::k_long_frame is the caller's to split
// (split_frame).
#pragma once
#include <functional>

namespace eng {

class Scene;

struct FrameHooks {
    std::function<void()> begin;
    std::function<bool()> frozen;
    std::function<void(float step)> physics;
    std::function<void(float dt)> animate;
    std::function<void()> draw;
};

class SceneFrame {
public:
    SceneFrame() = default;
    explicit SceneFrame(FrameHooks h) : hooks(std::move(h)) {}

    // One frame of dt seconds of real time (clamped by Time::begin_frame).
    void run(Scene& scene, float dt);
    // Fixed-step time not yet stepped is dropped (a new scene starts afresh).
    void reset() { accumulator_ = 0; }

    FrameHooks hooks;

private:
    float accumulator_ = 0;
};

}  // namespace eng
