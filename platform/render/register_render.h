// Registers the drawing components with their scene fields: Camera, Light, MeshRenderer,
// ShadowProjector, ParticleSystem, TrailRenderer, TextMesh. Safe to call more than once.
#pragma once

namespace eng {

void register_render_components();

}  // namespace eng
