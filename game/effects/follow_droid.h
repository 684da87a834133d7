// A part of the droid that spins all the time, menu included, at the sideways speed.
#pragma once
#include "platform/core/component.h"

namespace game {

class follow_droid : public eng::Component {
public:
    static void reflect();  // its fields and operations, for the scene file
    void update() override;
};

}  // namespace game
