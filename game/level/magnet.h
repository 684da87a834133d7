// Pulls the objects of colliders on the chosen layers within `distance` toward itself.
#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace game {

class Magnet : public eng::Component {
public:
    static void reflect();  // its fields and operations, for the scene file
    float distance = 0;  // radius of the pull sphere
    int layerint = 0;    // layer mask of the colliders pulled

    void update() override;

private:
    void ExplosionDamage(eng::Vec3 center, float radius, int layerint);
};

}  // namespace game
