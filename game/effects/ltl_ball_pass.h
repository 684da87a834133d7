// A little passing ball with a randomly tinted trail, pushed forward every physics step,
// gone after 1 s.
#pragma once
#include "platform/core/component.h"

namespace eng {
class Rigidbody;
}

namespace game {

class LtlBallPass : public eng::Component {
public:
    static void reflect();  // its fields and operations, for the scene file
    eng::Rigidbody* transform_rigit = nullptr;  // this object's rigid body, from awake

    void awake() override;
    void fixed_update() override;
};

}  // namespace game
