// Registers the drawing components with their scene fields: Camera, Light, MeshRenderer,
// ShadowProjector, ParticleSystem, TrailRenderer, TextMesh. Called once, from
// register_engine_components.
#pragma once

namespace eng {

void register_render_components();

}  // namespace eng
