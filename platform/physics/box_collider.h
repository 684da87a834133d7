// A box collider. Scene fields: "is_trigger", "center", "size" (full extents, local units).
#pragma once
#include "platform/physics/collider.h"

namespace eng {

class BoxCollider : public Collider {
public:
    const Vec3& size() const { return size_; }
    void set_size(const Vec3& s);

    ColliderShape shape() const override;
    static void reflect();

private:
    Vec3 size_{1};
};

}  // namespace eng
