// Drives a passing ball backward past the head (faster while airborne), white trail,
// gone after 2 s.
#pragma once
#include "platform/core/component.h"

namespace game {

class pass_ball_driver : public eng::Component {
public:
    static void reflect();  // its fields and operations, for the scene file
    void awake() override;
    void fixed_update() override;
};

}  // namespace game
