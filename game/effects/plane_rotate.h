// The toy plane: faces along the track and banks toward the side it is on while the head
// ball is airborne (and no gate is open), its idle animation paused meanwhile.
#pragma once
#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace eng {
class Animator;
}

namespace game {

class Plane_rotate : public eng::Component {
public:
    static void reflect();  // its fields and operations, for the scene file
    eng::Animator* plane_anim = nullptr;  // the animation controller on this object, from awake

    void awake() override;
    void update() override;
    // One partial bank toward the parent's side and back; many runs overlap while airborne.
    eng::Routine rotate_plane();
};

}  // namespace game
