/*
 * Whitens the trail and schedules removal in awake, then moves the ball each physics step by a
 * distance read live from the gameplay component.
 */
#include "game/effects/pass_ball_driver.h"

#include "game/effects/global_reads.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/scene.h"
#include "platform/render/trail_renderer.h"

namespace game {

void pass_ball_driver::awake() {
    if (auto* trail = get_component<eng::TrailRenderer>())
        trail->material()->set_color("_TintColor", eng::Color::white());
    scene().destroy(game_object(), 2.f);
}

void pass_ball_driver::fixed_update() {
    PathGenerator* g = effects::gameplay();
    if (!g) return;
    // The step is a fixed 3 units during a bounce; otherwise a change of Speed_line shows at the
    // next step.
    const float s = g->Bounce_bool ? 3.f : g->Speed_line;
    transform().translate(-transform().forward() * s, eng::Space::Self);
}

void pass_ball_driver::reflect() {
    eng::registry().add<pass_ball_driver>("pass_ball_driver");
}

}  // namespace game
