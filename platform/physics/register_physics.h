// Registers the physics components with their scene fields: Rigidbody, BoxCollider,
// SphereCollider, MeshCollider, Rigidbody2D. The engine calls it once; safe to call again.
#pragma once

namespace eng {

void register_physics_components();

}  // namespace eng
