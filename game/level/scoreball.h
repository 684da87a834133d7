// Offers one operation the scene may call: a solid ball spawned where the last listed ball is.
#pragma once
#include <vector>

#include "platform/core/component.h"

namespace eng {
class Template;
}

namespace game {

class Scoreball : public eng::Component {
public:
    static void reflect();  // its fields and operations, for the scene file
    std::vector<eng::GameObject*> Bodies;
    const eng::Template* prefab_ball = nullptr;

    void CreateBall();  // no effect while Bodies is empty
};

}  // namespace game
