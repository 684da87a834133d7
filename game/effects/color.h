// Slides its renderer's main texture sideways and back (15 units each way, one per second).
#pragma once
#include "platform/core/component.h"

namespace eng {
class Renderer;
}

namespace game {

class color : public eng::Component {
public:
    static void reflect();  // its fields and operations, for the scene file
    eng::Renderer* txt_render = nullptr;  // this object's renderer, from start

    void start() override;
    void update() override;
};

}  // namespace game
