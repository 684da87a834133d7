// Keeps its object at a fixed place in front of the main camera (in the camera's own axes),
// so that an effect played at the end of a run is in view wherever the camera has got to.
#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace game {

class KeepBeforeCamera : public eng::Component {
public:
    static void reflect();  // its fields and operations, for the scene file
    eng::Vec3 offset{0, 0, 3};  // right, up, forward of the camera

    void late_update() override;
};

}  // namespace game
