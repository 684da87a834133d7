// The crown spray at the score badge: one `Heart` flung out every physics step, each gone
// 0.5 s later.
#pragma once
#include "platform/core/component.h"

namespace eng {
class Template;
}

namespace game {

class destoycrownscore : public eng::Component {
public:
    static void reflect();  // its fields and operations, for the scene file
    const eng::Template* Heart = nullptr;  // the sprayed piece (carries a Rigidbody2D)
    float ForceAmount = 0;                 // push along the piece's position vector

    void fixed_update() override;
};

}  // namespace game
