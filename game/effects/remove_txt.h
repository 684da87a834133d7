// The floating text: grows, drifts up, shrinks and is gone 1 s after it appeared.
#pragma once
#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace eng {
class Renderer;
}

namespace game {

class remove_txt : public eng::Component {
public:
    static void reflect();  // its fields and operations, for the scene file
    eng::Renderer* transform_rend = nullptr;  // this object's renderer, from awake

    void awake() override;
    void update() override;
    // One frame's grow-and-rise, then the shrink, then the fade and removal.
    eng::Routine text_anim();
};

}  // namespace game
