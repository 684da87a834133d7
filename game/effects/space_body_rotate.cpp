/*
 * Turns the body in update and recolours its direct children in late_update, both only once the
 * run has started. Until then the children keep the colours they have.
 */
#include "game/effects/space_body_rotate.h"

#include "game/effects/global_reads.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/render/renderer.h"

namespace game {

void space_body_rotate::update() {
    if (!effects::run_started()) return;
    // A fixed step per frame, not scaled by delta time.
    transform().rotate(eng::Vec3{0, 0, 5}, eng::Space::Self);
}

void space_body_rotate::late_update() {
    if (!effects::run_started()) return;
    static constexpr eng::Color red{1, 0, 0, 1};
    static constexpr eng::Color yellow{1, 0.92156863f, 0.015686275f, 1};
    // Pingpong climbs from 0 to 1 and back over two seconds: times 0.25 and 1.75 both give 0.25, a
    // quarter of the way to yellow.
    const eng::Color lit = eng::lerp(red, yellow, eng::pingpong(eng::time().time(), 1.f));
    // A part showing the head colour flash keeps the flash until it ends.
    PathGenerator* g = effects::gameplay();
    const eng::GameObject* flashing = g ? g->flashing_part() : nullptr;
    for (eng::Transform* c : transform().children()) {
        if (c->game_object() == flashing) continue;
        if (auto* r = c->game_object()->get_component<eng::Renderer>()) r->material()->set_color(lit);
    }
}

void space_body_rotate::reflect() {
    eng::registry().add<space_body_rotate>("space_body_rotate");
}

}  // namespace game
