// Removes its object a fixed time after it was created. For spawned decorations whose
// spawner never removes them (the ring of `circle`), so a long run does not grow without bound.
#pragma once
#include "platform/core/component.h"

namespace game {

class Lifetime : public eng::Component {
public:
    static void reflect();  // its fields and operations, for the scene file
    float seconds = 1.f;  // 0 or less: removed at the end of the frame it was created in

    void awake() override;
};

}  // namespace game
