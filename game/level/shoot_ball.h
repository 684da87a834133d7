// Offers one operation the scene may call: a small random kick along the object's forward axis.
#pragma once
#include "platform/core/component.h"

namespace game {

class ShootBall : public eng::Component {
public:
    static void reflect();  // its fields and operations, for the scene file
    virtual void OnObjectSpwan();
};

}  // namespace game
