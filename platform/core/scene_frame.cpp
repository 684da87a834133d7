#include "platform/core/scene_frame.h"

#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace eng {

void SceneFrame::run(Scene& scene, float dt) {
    // Asked first: a scene that stands still keeps its game clock still too.
    const bool frozen = hooks.frozen && hooks.frozen();
    time().begin_frame(dt, !frozen);
    if (hooks.begin) hooks.begin();
    if (frozen) {
        // The scene stands still (a full-screen ad covers it, the game waits for a tap to go
        // on): nothing of it runs, so nothing it starts every frame piles up while its clock
        // does not move. It is still drawn.
        if (hooks.draw) hooks.draw();
        scene.flush_destroyed();
        return;
    }
    accumulator_ += time().delta_time();
    while (accumulator_ >= Time::k_fixed_step - 1e-6f) {
        accumulator_ -= Time::k_fixed_step;
        time().set_in_fixed(true);
        scene.run_fixed_update();
        if (hooks.physics) hooks.physics(Time::k_fixed_step);
        time().set_in_fixed(false);
    }
    scene.run_start();
    scene.run_update();
    scene.run_timers();
    if (hooks.animate) hooks.animate(time().delta_time());
    scene.run_late_update();
    if (hooks.draw) hooks.draw();
    scene.run_end_of_frame();
    scene.flush_destroyed();
}

}  // namespace eng
