/*
 * On each update, finds the colliders inside a sphere around this object and moves their objects
 * part of the way toward its centre. Positions are written directly, with no force applied.
 */
#include "game/level/magnet.h"

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/services.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace game {

void Magnet::update() { ExplosionDamage(transform().position(), distance, layerint); }

void Magnet::ExplosionDamage(eng::Vec3 center, float radius, int mask) {
    auto* world = eng::service<eng::PhysicsWorld>();
    if (!world) return;
    // Kept between calls so that the vector's storage can be reused.
    static thread_local std::vector<eng::Collider*> found;
    world->overlap_sphere(center, radius, static_cast<eng::LayerMask>(mask), found);
    const eng::Vec3 target = transform().position();
    // A share of the remaining distance: a 0.02 s frame covers a tenth of it, so the pull slows as
    // the object nears. The clamp stops a frame longer than 0.2 s from overshooting.
    const float t = eng::clamp01(eng::time().delta_time() * 5.f);
    for (eng::Collider* c : found) {
        eng::Transform& ct = c->game_object()->transform();
        ct.set_position(eng::lerp(ct.position(), target, t));
    }
}

void Magnet::reflect() {
    eng::registry().add<Magnet>("Magnet").field("distance", &Magnet::distance).field("layerint", &Magnet::layerint);
}

}  // namespace game
