// The nearest collider met by a ray cast.
#pragma once
#include "platform/core/math.h"

namespace eng {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;    // nullptr: nothing was hit
    Rigidbody* rigidbody = nullptr;  // the collider's attached body, if any
    GameObject* object = nullptr;    // the collider's own object
    Vec3 point{0};                   // world space
    Vec3 normal{0};                  // surface normal at the point, unit length
    float distance = 0;              // from the ray origin to the point

    explicit operator bool() const { return collider != nullptr; }
    Transform* transform() const;  // the hit object's transform (nullptr when nothing was hit)
};

}  // namespace eng
