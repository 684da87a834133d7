// A short-lived decoration ball (a hoop's burst, a bounce trail): flies out from where it was
// spawned, falls, shrinks and is gone after `lifetime` seconds. It has no collider, so it never
// pushes the chain.
#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace game {

class BurstBall : public eng::Component {
public:
    static void reflect();  // its fields and operations, for the scene file
    float speed_min = 1.5f;  // units per second, drawn per ball
    float speed_max = 3.5f;
    float lifetime = 0.9f;  // seconds
    float gravity = -9.81f;
    eng::Vec3 base_velocity{0};  // added to every ball's own velocity (a trail drifts back with the track)

    void start() override;
    void update() override;

private:
    eng::Vec3 velocity_{0};
    eng::Vec3 start_scale_{1};
    float age_ = 0;
};

}  // namespace game
