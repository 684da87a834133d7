// Rolls the football model about its right axis at the track speed while the run is on, and
// every `interval` frames puts the model and its parent back to no rotation so the spin
// never drifts into a tumble.
#pragma once
#include "platform/core/component.h"

namespace game {

class football_rotate : public eng::Component {
public:
    static void reflect();  // its fields and operations, for the scene file
    int interval = 500;  // frames between rotation resets

    void update() override;
};

}  // namespace game
