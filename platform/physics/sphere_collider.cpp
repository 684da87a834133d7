/*
 * Describes a sphere by local centre and radius, and reports a shape change only when the radius
 * really differs.
 */
#include "platform/physics/sphere_collider.h"

#include <cmath>

namespace eng {

void SphereCollider::set_radius(float r) {
    // NaN compares unequal to everything, so the equality test below would let it through.
    if (!std::isfinite(r)) return;
    if (r == radius_) return;
    radius_ = r;
    shape_changed();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center_;
    s.radius = radius_;
    return s;
}

void SphereCollider::reflect() {
    auto b = registry().add<SphereCollider>("SphereCollider");
    reflect_base(b);
    b.field("radius", &SphereCollider::radius_);
}

}  // namespace eng
