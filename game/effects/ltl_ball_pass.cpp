#include "game/effects/ltl_ball_pass.h"

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/reflect.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/trail_renderer.h"

namespace game {

void LtlBallPass::awake() {
    transform_rigit = get_component<eng::Rigidbody>();
    // The three channels are drawn in order r, g, b so that a seeded run repeats its tints.
    const float r = eng::rng().range(0.f, 1.f);
    const float g = eng::rng().range(0.f, 1.f);
    const float b = eng::rng().range(0.f, 1.f);
    if (auto* trail = get_component<eng::TrailRenderer>()) trail->material()->set_color("_TintColor", {r, g, b, 1});
    scene().destroy(game_object(), 1.f);
}

void LtlBallPass::fixed_update() {
    const float push = eng::rng().range(0.5f, 1.f);
    if (transform_rigit) transform_rigit->add_force(transform().forward() * push, eng::ForceMode::Impulse);
}

void LtlBallPass::reflect() {
    eng::registry().add<LtlBallPass>("LtlBallPass");
}

}  // namespace game
