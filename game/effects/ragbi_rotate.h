// The rugby ball's roll: as football_rotate, about the model's forward axis.
#pragma once
#include "platform/core/component.h"

namespace game {

class ragbi_rotate : public eng::Component {
public:
    static void reflect();  // its fields and operations, for the scene file
    int interval = 500;  // frames between rotation resets

    void update() override;
};

}  // namespace game
