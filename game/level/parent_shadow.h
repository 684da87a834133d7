// Sizes an obstacle's blob shadow projector to the obstacle's length.
#pragma once
#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace game {

class parent_shadow : public eng::Component {
public:
    static void reflect();  // its fields and operations, for the scene file
    void start() override;

private:
    eng::Routine fit_shadow();
};

}  // namespace game
