// Spawns passing balls beside the track at intervals (every 0.5 s while airborne, else
// every 1-4 s) until the run ends.
#pragma once
#include <array>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"

namespace eng {
class Template;
}

namespace game {

class speed_effect : public eng::Component {
public:
    static void reflect();  // its fields and operations, for the scene file
    const eng::Template* _forevermoveballPrf = nullptr;  // the passing ball, set by the scene
    std::array<eng::Vec3, 3> pass_ball_Sze{eng::Vec3{0.05f, 0.05f, 0.05f}, eng::Vec3{0.07f, 0.07f, 0.07f},
                                           eng::Vec3{0.1f, 0.1f, 0.1f}};

    void awake() override;
    eng::Routine Passballs();
};

}  // namespace game
