#include "game/level/parent_finder.h"

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"

namespace game {

void ParentFinder::start() { start_routine(settle()); }

// A ball that has not landed, or has turned, within its first second is removed.
eng::Routine ParentFinder::settle() {
    rotation = transform().rotation();
    co_await eng::wait_seconds(1.f);
    if (!parent) scene().destroy(game_object());
    alter_rotation = transform().rotation();
    if (!eng::same_rotation(rotation, alter_rotation)) scene().destroy(game_object());
}

void ParentFinder::on_collision_enter(const eng::Collision& c) {
    eng::GameObject* other = c.other;
    if (!other) return;
    if (other->compare_tag("Obstacle")) scene().destroy(game_object());
    if (other->compare_tag("tail")) {
        scene().destroy(other);
        scene().destroy(game_object());
    }
    if (other->compare_tag("Touch")) {
        // Landed: show it, stop it falling, and from now on it is only a pickup trigger.
        parent = other;
        if (auto* r = get_component<eng::Renderer>()) r->set_enabled(true);
        if (auto* rb = get_component<eng::Rigidbody>()) {
            rb->set_use_gravity(false);
            // Whatever the landing left of its speed would carry it off the piece for good.
            rb->set_velocity({0, 0, 0});
            rb->set_collision_detection(eng::CollisionDetection::Discrete);
        }
        if (auto* col = get_component<eng::Collider>()) col->set_trigger(true);
    }
}

void ParentFinder::reflect() {
    eng::registry().add<ParentFinder>("ParentFinder");
}

}  // namespace game
