// A sphere collider. The radius may change at run time (the head ball grows on landing).
// Scene fields: "is_trigger", "center", "radius". The world radius is radius times the
// largest axis of the object's world scale.
#pragma once
#include "platform/physics/collider.h"

namespace eng {

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void set_radius(float r);

    ColliderShape shape() const override;
    static void reflect();

private:
    float radius_ = 0.5f;
};

}  // namespace eng
