// Registers the physics components with their scene fields: Rigidbody, BoxCollider,
// SphereCollider, MeshCollider, Rigidbody2D. Called once, from register_engine_components.
#pragma once

namespace eng {

void register_physics_components();

}  // namespace eng
