/*
 * Spawns a solid, non-kinematic ball at the position of the last entry in Bodies, then appends it,
 * so the next call starts from the ball just made.
 */
#include "game/level/scoreball.h"

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace game {

void Scoreball::CreateBall() {
    // Emptiness is tested before back(), which is undefined on an empty vector.
    if (Bodies.empty() || !prefab_ball || !Bodies.back()) return;
    eng::GameObject* b =
        scene().instantiate(prefab_ball, Bodies.back()->transform().local_position(), eng::Quat{1, 0, 0, 0});
    b->set_layer(13);
    if (auto* c = b->get_component<eng::Collider>()) c->set_trigger(false);
    if (auto* rb = b->get_component<eng::Rigidbody>()) rb->set_kinematic(false);
    Bodies.push_back(b);
}

void Scoreball::reflect() {
    eng::registry()
        .add<Scoreball>("Scoreball")
        .field("prefab_ball", &Scoreball::prefab_ball)
        .op("CreateBall", &Scoreball::CreateBall);
}

}  // namespace game
