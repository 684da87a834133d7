// Keeps its object with the head ball (the chain's first ball), for what is drawn or spawned
// around the head but must not be its child (the head's child 0 is the worn character): the
// light ring that makes the head stand out on every track colour, and the bounce trail.
#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace game {

class FollowHead : public eng::Component {
public:
    static void reflect();  // its fields and operations, for the scene file
    eng::Vec3 offset{0, 0, 0};  // from the head ball, in world axes
    bool face_camera = false;   // turn the object's z axis toward the main camera
    // Show this object's renderers (its own and its children's) only while something is
    // drawn for the head: hidden with the head ball when it is caught.
    bool only_while_head_drawn = false;

    void late_update() override;
};

}  // namespace game
