#include "game/effects/destoycrownscore.h"

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/reflect.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody_2d.h"

namespace game {

void destoycrownscore::fixed_update() {
    if (!Heart) return;
    eng::GameObject* piece = scene().instantiate(Heart, transform().position(), eng::Quat{1, 0, 0, 0});
    if (!piece) return;
    piece->set_freed_on_destroy();  // nothing keeps the piece once its half second is over
    // Drawn in this order whether or not the piece has its body, so a seeded run repeats.
    const float u = eng::rng().range(-3.f, 3.f);
    const float v = eng::rng().range(-5.f, 5.f);
    if (auto* body = piece->get_component<eng::Rigidbody2D>()) {
        body->set_velocity({u, v});
        const eng::Vec3 push = piece->transform().position() * ForceAmount * eng::time().delta_time();
        body->add_force({push.x, push.y}, eng::ForceMode2D::Force);
    }
    piece->transform().set_rotation(eng::euler(0, 0, eng::rng().range(-90.f, 90.f)));
    scene().destroy(piece, 0.5f);
}

void destoycrownscore::reflect() {
    eng::registry()
        .add<destoycrownscore>("destoycrownscore")
        .field("Heart", &destoycrownscore::Heart)
        .field("ForceAmount", &destoycrownscore::ForceAmount);
}

}  // namespace game
