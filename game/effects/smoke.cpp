/*
 * Gives the object one second of life from awake and, while Bounce_bool is set, drives it backward
 * on each physics step. The step combines a random impulse with a direct move of the transform.
 */
#include "game/effects/smoke.h"

#include "game/effects/global_reads.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/reflect.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody.h"

namespace game {

void smoke::awake() {
    transform_rigit = get_component<eng::Rigidbody>();
    scene().destroy(game_object(), 1.f);
}

void smoke::fixed_update() {
    PathGenerator* g = effects::gameplay();
    if (!g || !g->Bounce_bool) return;
    const float push = eng::rng().range(5.f, 10.f);
    // Without a rigidbody the impulse is skipped, but the move below still happens.
    if (transform_rigit) transform_rigit->add_force(-transform().forward() * push, eng::ForceMode::Impulse);
    transform().translate(-transform().forward(), eng::Space::Self);
}

void smoke::reflect() {
    eng::registry().add<smoke>("smoke");
}

}  // namespace game
