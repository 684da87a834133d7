/*
 * Pushes the object's rigidbody forward once with a random strength from 0.5 to 1.
 */
#include "game/level/shoot_ball.h"

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/reflect.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"

namespace game {

void ShootBall::OnObjectSpwan() {
    auto* rb = get_component<eng::Rigidbody>();
    // Drawn even when there is no rigidbody, so the shared generator advances either way.
    float r = eng::rng().range(0.5f, 1.f);
    if (rb) rb->add_force(transform().forward() * r, eng::ForceMode::Impulse);
}

void ShootBall::reflect() {
    eng::registry().add<ShootBall>("ShootBall").op("OnObjectSpwan", &ShootBall::OnObjectSpwan);
}

}  // namespace game
