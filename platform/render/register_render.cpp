/*
 * Binds scene field names to members of the drawing components through the shared registry, so
 * that their values can be read from Json by name. A codec above the registration turns the
 * particle shape's name into its enum and refuses anything else. The registration function does
 * its work once per process; a local helper adds the two material fields that the mesh, particle,
 * trail and text renderers share.
 */
#include "platform/render/register_render.h"

#include "platform/core/reflect.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/shadow_projector.h"
#include "platform/render/text_mesh.h"
#include "platform/render/trail_renderer.h"

namespace eng {

// A specialisation has to be declared before anything instantiates FieldCodec<ParticleShape>, so
// it stays above the registration that binds the shape field.
template <>
struct FieldCodec<ParticleShape> {
    static void read(const Json& j, BindContext&, ParticleShape& out) {
        // A number, null or other non-string ends in the same FieldError as an unknown name;
        // calling get<std::string>() on it directly would throw a Json exception instead. The
        // comparison is case-sensitive, so "Cone" is refused.
        std::string s = j.is_string() ? j.get<std::string>() : "";
        if (s == "sphere")
            out = ParticleShape::Sphere;
        else if (s == "cone")
            out = ParticleShape::Cone;
        else if (s == "point")
            out = ParticleShape::Point;
        else
            throw FieldError("expected \"sphere\", \"cone\" or \"point\"");
    }
};

void register_render_components() {
    // Later calls return here, so this function adds each component name to the registry once.
    static bool done = false;
    if (done) return;
    done = true;

    // The material fields every renderer has.
    auto materials = [](auto& b, auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        // The members belong to the base class Renderer, while the builder works on T, so the
        // member pointers are cast to members of T. Only the type of tag is used: callers pass a
        // null pointer, and it is not dereferenced.
        b.field("material", static_cast<Material * T::*>(&Renderer::scene_material_));
        b.field("materials", static_cast<std::vector<Material*> T::*>(&Renderer::scene_materials_));
    };

    // The strings are the keys that scenes use. A member can be renamed freely, but a changed
    // string no longer matches existing scenes.
    registry()
        .add<Camera>("Camera")
        .field("field_of_view", &Camera::field_of_view)
        .field("near", &Camera::near)
        .field("far", &Camera::far)
        .field("background_color", &Camera::background_color)
        .field("orthographic", &Camera::orthographic)
        .field("orthographic_size", &Camera::orthographic_size);

    registry().add<Light>("Light").field("color", &Light::color).field("intensity", &Light::intensity);

    auto mesh = registry().add<MeshRenderer>("MeshRenderer");
    // A key need not match its member: "mesh" fills shape_.
    mesh.field("mesh", &MeshRenderer::shape_)
        .field("radius", &MeshRenderer::radius_)
        .field("thickness", &MeshRenderer::thickness_)
        .field("ramp_length", &MeshRenderer::ramp_length_)
        .field("ramp_height", &MeshRenderer::ramp_height_)
        .field("height", &MeshRenderer::height_)
        .field("segments", &MeshRenderer::segments_)
        .field("receive_shadows", &MeshRenderer::receive_shadows);
    materials(mesh, static_cast<MeshRenderer*>(nullptr));

    // Not passed to materials(): a projector has no material here, and the drawing code hands its
    // volume and strength to the lit shader as uniforms.
    registry()
        .add<ShadowProjector>("ShadowProjector")
        .field("near_clip_plane", &ShadowProjector::near_clip_plane)
        .field("far_clip_plane", &ShadowProjector::far_clip_plane)
        .field("field_of_view", &ShadowProjector::field_of_view)
        .field("aspect_ratio", &ShadowProjector::aspect_ratio)
        .field("orthographic", &ShadowProjector::orthographic)
        .field("orthographic_size", &ShadowProjector::orthographic_size)
        .field("strength", &ShadowProjector::strength);

    auto ps = registry().add<ParticleSystem>("ParticleSystem");
    ps.field("play_on_awake", &ParticleSystem::play_on_awake)
        .field("looping", &ParticleSystem::looping)
        .field("duration", &ParticleSystem::duration)
        .field("start_color", &ParticleSystem::start_color)
        .field("start_color_2", &ParticleSystem::start_color_2)
        .field("start_size", &ParticleSystem::start_size)
        .field("start_size_2", &ParticleSystem::start_size_2)
        .field("start_speed", &ParticleSystem::start_speed)
        .field("start_lifetime", &ParticleSystem::start_lifetime)
        .field("emission_rate", &ParticleSystem::emission_rate_)
        .field("burst_count", &ParticleSystem::burst_count)
        .field("max_particles", &ParticleSystem::max_particles)
        .field("shape", &ParticleSystem::shape)
        .field("shape_radius", &ParticleSystem::shape_radius)
        .field("shape_angle", &ParticleSystem::shape_angle)
        .field("gravity", &ParticleSystem::gravity)
        .field("end_size", &ParticleSystem::end_size)
        .field("world_space", &ParticleSystem::world_space)
        .field("simulation_speed", &ParticleSystem::simulation_speed_);
    materials(ps, static_cast<ParticleSystem*>(nullptr));

    auto trail = registry().add<TrailRenderer>("TrailRenderer");
    trail.field("time", &TrailRenderer::time)
        .field("width", &TrailRenderer::width)
        .field("end_width", &TrailRenderer::end_width)
        .field("color", &TrailRenderer::color)
        .field("min_vertex_distance", &TrailRenderer::min_vertex_distance)
        .field("emitting", &TrailRenderer::emitting);
    materials(trail, static_cast<TrailRenderer*>(nullptr));

    auto text = registry().add<TextMesh>("TextMesh");
    text.field("text", &TextMesh::text_)
        .field("color", &TextMesh::color_)
        .field("character_size", &TextMesh::character_size)
        .field("anchor", &TextMesh::anchor);
    materials(text, static_cast<TextMesh*>(nullptr));
}

}  // namespace eng
