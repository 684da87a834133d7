#include "game/level/balancer.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"

namespace game {

void Balancer::awake() { _destroyMe = true; }

// Lives until its first trigger contact. Destruction waits for the end of the frame, so every
// contact of the same physics step still arrives here and is handled.
void Balancer::on_trigger_enter(eng::Collider* other) {
    eng::GameObject* o = other ? other->game_object() : nullptr;
    if (!o) return;
    if (o->compare_tag("tail")) eng::log_line("Ball: " + o->name());
    if (o->compare_tag("Obstacle") && ParentName && o->parent() == ParentName) {
        scene().destroy(o);
        scene().destroy(game_object());
        _destroyMe = false;
    }
    if (_destroyMe) scene().destroy(game_object());
}

void Balancer::reflect() {
    eng::registry().add<Balancer>("Balancer").field("ParentName", &Balancer::ParentName);
}

}  // namespace game
