// Shows or hides a whole hoop gate with the gate's own renderer: the level builder turns on
// the renderer of the chosen gate only, and the gate's bars (its children) follow it.
#pragma once
#include "platform/core/component.h"

namespace game {

class GateLook : public eng::Component {
public:
    static void reflect();  // its fields and operations, for the scene file
    void start() override { sync(); }
    void late_update() override { sync(); }

private:
    void sync();
};

}  // namespace game
