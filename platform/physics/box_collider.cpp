/*
 * Keeps a box's size and describes it, with the base class's center, as a ColliderShape; setting
 * an equal size returns early and marks nothing for rebuilding.
 */
#include "platform/physics/box_collider.h"

namespace eng {

void BoxCollider::set_size(const Vec3& s) {
    if (s == size_) return;
    size_ = s;
    shape_changed();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center_;
    s.size = size_;
    return s;
}

void BoxCollider::reflect() {
    auto b = registry().add<BoxCollider>("BoxCollider");
    reflect_base(b);
    b.field("size", &BoxCollider::size_);
}

}  // namespace eng
