// Marks the droid's head in the model; it has no behaviour of its own.
#pragma once
#include "platform/core/component.h"

namespace game {

class move_head_droid : public eng::Component {
public:
    static void reflect();  // its fields and operations, for the scene file
};

}  // namespace game
