/*
 * Turns the renderer's shape fields into a shared mesh, remembering the last pointer together with
 * the parameters it was fetched for. Each lookup gathers the parameters afresh and compares them,
 * so a changed field takes effect at the next call.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/render/quality_settings.h"

namespace eng {

void FieldCodec<MeshShape>::read(const Json& j, BindContext&, MeshShape& out) {
    if (!j.is_string()) throw FieldError("expected a mesh name");
    if (!parse_mesh_shape(j.get<std::string>(), out))
        throw FieldError("unknown mesh '" + j.get<std::string>() +
                         "' (box, sphere, ring, ramp, box_with_ramp, cylinder, cone, quad, capsule)");
}

MeshParams MeshRenderer::mesh_params() const {
    MeshParams p;
    p.shape = shape_;
    p.radius = radius_;
    p.thickness = thickness_;
    p.ramp_length = ramp_length_;
    p.ramp_height = ramp_height_;
    p.height = height_;
    p.segments = segments_;
    return p;
}

void MeshRenderer::set_mesh(const MeshParams& p) {
    shape_ = p.shape;
    radius_ = p.radius;
    thickness_ = p.thickness;
    ramp_length_ = p.ramp_length;
    ramp_height_ = p.ramp_height;
    height_ = p.height;
    segments_ = p.segments;
    mesh_ = nullptr;
    detail_mesh_ = nullptr;
}

const Mesh* MeshRenderer::mesh() const {
    MeshParams p = mesh_params();
    // Round shapes left at 0 segments follow the quality level.
    if (p.segments <= 0) p.segments = QualitySettings::current().round_segments;
    // Compared after the quality count is filled in: with segments_ at 0, a quality change from 16
    // to 32 segments makes p differ from built_for_, and the other mesh is fetched.
    if (!mesh_ || !(p == built_for_)) {
        mesh_ = shared_mesh(p);
        built_for_ = p;
    }
    return mesh_;
}

// Keeps a cache apart from mesh(), so alternating between the two does not evict either result. A
// count of 0 is passed on as it is, without the quality level's count.
const Mesh* MeshRenderer::mesh_with_segments(int segments) const {
    MeshParams p = mesh_params();
    p.segments = segments;
    if (!detail_mesh_ || !(p == detail_for_)) {
        detail_mesh_ = shared_mesh(p);
        detail_for_ = p;
    }
    return detail_mesh_;
}

void MeshRenderer::reflect() {
    auto b = registry().add<MeshRenderer>("MeshRenderer");
    // Fields are bound straight to the members, bypassing set_mesh and its clearing of the cached
    // pointers; the parameter comparison in the lookups is what notices such writes.
    b.field("mesh", &MeshRenderer::shape_)
        .field("radius", &MeshRenderer::radius_)
        .field("thickness", &MeshRenderer::thickness_)
        .field("ramp_length", &MeshRenderer::ramp_length_)
        .field("ramp_height", &MeshRenderer::ramp_height_)
        .field("height", &MeshRenderer::height_)
        .field("segments", &MeshRenderer::segments_)
        .range(0, 256)  // 0: the quality setting's count
        .field("receive_shadows", &MeshRenderer::receive_shadows);
    reflect_materials(b);
}

}  // namespace eng
