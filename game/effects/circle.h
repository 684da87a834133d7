// Places `numObjects` copies of `prefab` on a ring of radius 5 around itself every frame,
// each facing the centre. The copies' lifetime belongs to the prefab.
#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {
class Template;
}

namespace game {

class circle : public eng::Component {
public:
    static void reflect();  // its fields and operations, for the scene file
    int numObjects = 10;
    const eng::Template* prefab = nullptr;

    void update() override;
    // A random point on the circle of this radius around center, in the x-y plane.
    static eng::Vec3 RandomCircle(eng::Vec3 center, float radius);
};

}  // namespace game
