/*
 * Calls the static reflect() of the physics component types, which adds them to the registry under
 * their scene names with their fields.
 */
#include "platform/physics/register_physics.h"

#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/physics/sphere_collider.h"

namespace eng {

void register_physics_components() {
    Rigidbody::reflect();
    BoxCollider::reflect();
    SphereCollider::reflect();
    MeshCollider::reflect();
    Rigidbody2D::reflect();
}

}  // namespace eng
