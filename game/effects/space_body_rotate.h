// The flying saucer's body: rolls while the run is on and pulses its children's lights
// between red and yellow once a second.
#pragma once
#include "platform/core/component.h"

namespace game {

class space_body_rotate : public eng::Component {
public:
    static void reflect();  // its fields and operations, for the scene file
    void update() override;
    // The pulse is written after the frame's routines, so it also covers the rest colour that
    // the head flash's later runs write once the flash is over.
    void late_update() override;
};

}  // namespace game
