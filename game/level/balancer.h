// Left behind where each path piece was placed: removes the first obstacle of its own piece
// that overlaps it, then itself, so no obstacle blocks the spot the balancer marks.
#pragma once
#include "platform/core/component.h"

namespace game {

class Balancer : public eng::Component {
public:
    static void reflect();  // its fields and operations, for the scene file
    bool _destroyMe = false;                // while true, the next trigger contact removes this object
    eng::GameObject* ParentName = nullptr;  // the path piece this object came from

    void awake() override;
    void on_trigger_enter(eng::Collider* other) override;
};

}  // namespace game
