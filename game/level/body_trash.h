// While the head ball bounces, leaves a trail of small spawned objects behind it.
#pragma once
#include "platform/core/component.h"

namespace eng {
class Template;
}

namespace game {

class body_Trash : public eng::Component {
public:
    static void reflect();  // its fields and operations, for the scene file
    const eng::Template* _forevermoveballPrf = nullptr;

    void update() override;
    void path_track();  // reached through the delayed call "path_track"
};

}  // namespace game
