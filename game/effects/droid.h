// The droid character's body spin: while the run is on, its second child (the wheel-like
// lower part) turns with the head ball's sideways speed. The gameplay component switches it
// on and off through Player's DroidComponent.
#pragma once
#include "platform/core/component.h"

namespace game {

class droid : public eng::Component {
public:
    static void reflect();  // its fields and operations, for the scene file
    void update() override;
};

}  // namespace game
