// On a freshly placed pickup ball: lets it settle on a path piece (then it shows, stops falling
// and becomes a pickup trigger) and removes it if it lands badly, turns, or never lands.
#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"

namespace game {

class ParentFinder : public eng::Component {
public:
    static void reflect();  // its fields and operations, for the scene file
    eng::GameObject* parent = nullptr;     // the path piece the ball landed on
    eng::Quat rotation{0, 0, 0, 0};        // rotation before the first frame
    eng::Quat alter_rotation{0, 0, 0, 0};  // rotation 1 s later

    void start() override;
    void on_collision_enter(const eng::Collision& c) override;

private:
    eng::Routine settle();
};

}  // namespace game
