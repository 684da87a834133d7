/*
 * Moves a ball by its own simple integration, without a physics body. The start method draws a
 * random velocity, records the scale and schedules removal; update then applies gravity, moves the
 * ball and shrinks it by age. Speeds, lifetime and base_velocity must be set before start runs,
 * since the launch is computed once.
 */
#include "game/level/burst_ball.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/reflect.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace game {

void BurstBall::start() {
    eng::Random& rnd = eng::rng();
    // A direction over the upper half sphere, so the burst opens upward and outward.
    float yaw = rnd.range(0.f, 6.2831853f);
    float up = rnd.range(0.2f, 1.f);
    // Keeps the direction at unit length, so the drawn speed is the true launch speed: up 0.6
    // gives side 0.8.
    float side = std::sqrt(1.f - up * up);
    velocity_ =
        eng::Vec3{side * std::cos(yaw), up, side * std::sin(yaw)} * rnd.range(speed_min, speed_max) + base_velocity;
    start_scale_ = transform().local_scale();
    scene().destroy(game_object(), lifetime);
}

void BurstBall::update() {
    float dt = eng::time().delta_time();
    age_ += dt;
    velocity_.y += gravity * dt;
    transform().set_position(transform().position() + velocity_ * dt);
    // Falls from 1 to 0 over the lifetime; the test avoids dividing by zero. Halfway through, k is
    // 0.5 and the ball has 0.65 of its starting scale.
    float k = lifetime > 0 ? std::max(0.f, 1.f - age_ / lifetime) : 0.f;
    transform().set_local_scale(start_scale_ * (0.3f + 0.7f * k));
}

void BurstBall::reflect() {
    eng::registry()
        .add<BurstBall>("BurstBall")
        .field("speed_min", &BurstBall::speed_min)
        .field("speed_max", &BurstBall::speed_max)
        .field("lifetime", &BurstBall::lifetime)
        .field("gravity", &BurstBall::gravity)
        .field("base_velocity", &BurstBall::base_velocity);
}

}  // namespace game
