/*
 * Calls reflect() on each drawing component in turn, so that their types and scene fields are in
 * the registry; a new component in this folder needs its own call here.
 */
#include "platform/render/register_render.h"

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/shadow_projector.h"
#include "platform/render/text_mesh.h"
#include "platform/render/trail_renderer.h"

namespace eng {

void register_render_components() {
    Camera::reflect();
    Light::reflect();
    MeshRenderer::reflect();
    ShadowProjector::reflect();
    ParticleSystem::reflect();
    TrailRenderer::reflect();
    TextMesh::reflect();
}

}  // namespace eng
