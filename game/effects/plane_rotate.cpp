/*
 * Starts a new banking routine on every airborne frame and pauses the animator; each routine adds
 * one small turn toward the bank, waits, adds one back toward level and resumes the animator.
 */
#include "game/effects/plane_rotate.h"

#include "game/effects/global_reads.h"
#include "platform/anim/animator.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"

namespace game {

void Plane_rotate::awake() {
    plane_anim = get_component<eng::Animator>();
    transform().set_rotation(eng::euler(0, -90, 0));
}

void Plane_rotate::update() {
    PathGenerator* g = effects::gameplay();
    if (!g || !g->Bounce_bool || g->OpenTGate) return;
    start_routine(rotate_plane());
    if (plane_anim) plane_anim->set_enabled(false);
}

eng::Routine Plane_rotate::rotate_plane() {
    // One partial step of the bank: the overlapping runs of consecutive frames add up.
    auto step_toward = [this](const eng::Vec3& target) {
        // With a frame time of 0.02 s one step covers a fifth of the way to the target; nlerp
        // clamps the factor, so from 0.1 s up it lands on it.
        transform().set_rotation(
            effects::nlerp(transform().rotation(), eng::euler(target), 10.f * eng::time().delta_time()));
    };
    auto parent_x = [this] { return transform().parent() ? transform().parent()->position().x : 0.f; };
    if (parent_x() < 0) {
        step_toward({-90, -90, 0});
        co_await eng::wait_seconds(1.f);
        step_toward({0, -90, 0});
        co_await eng::wait_seconds(0.5f);
        if (plane_anim) plane_anim->set_enabled(true);
    }
    // The side is read afresh, 1.5 s later if the first branch ran, so a parent that has crossed
    // over gets the opposite bank too.
    if (parent_x() > 0) {
        step_toward({90, -90, 0});
        co_await eng::wait_seconds(1.f);
        step_toward({0, -90, 0});
        co_await eng::wait_seconds(0.5f);
        if (plane_anim) plane_anim->set_enabled(true);
    }
}

void Plane_rotate::reflect() {
    eng::registry().add<Plane_rotate>("Plane_rotate").op("rotate_plane", &Plane_rotate::rotate_plane);
}

}  // namespace game
