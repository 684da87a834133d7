#include "game/effects/circle.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/reflect.h"
#include "platform/core/scene.h"

namespace game {

namespace {
constexpr float k_radius = 5.f;
}

eng::Vec3 circle::RandomCircle(eng::Vec3 center, float radius) {
    const float angle = eng::rng().range(0.f, 1.f) * 360.f * 0.017453292f;
    return {center.x + std::sin(angle) * radius, center.y + std::cos(angle) * radius, center.z};
}

void circle::update() {
    if (!prefab) return;
    const eng::Vec3 c = transform().position();
    for (int i = 0; i < numObjects; ++i) {
        const eng::Vec3 p = RandomCircle(c, k_radius);
        // Turns the forward axis onto the direction to the centre.
        const eng::Quat face = glm::rotation(eng::Vec3{0, 0, 1}, glm::normalize(c - p));
        // Nothing keeps the spark: it is freed when its lifetime ends.
        if (eng::GameObject* spark = scene().instantiate(prefab, p, face)) spark->set_freed_on_destroy();
    }
}

void circle::reflect() {
    eng::registry().add<circle>("circle").field("numObjects", &circle::numObjects).field("prefab", &circle::prefab);
}

}  // namespace game
