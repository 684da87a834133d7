// The flying saucer's body: rolls while the run is on and pulses its children's lights
// between red and yellow once a second.
#pragma once
#include "platform/core/component.h"

namespace game {

class space_body_rotate : public eng::Component {
public:
    void update() override;
};

}  // namespace game
