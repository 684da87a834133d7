// Draws a primitive mesh (see mesh.h) with its object's local_to_world() and the material
// of slot 0. Meshes of the same shape drawn with the same shader and texture are instanced
// together whatever their colours, so a chain of 200 balls is one draw call.
//
// Scene fields: "mesh" ("box", "sphere", "ring", "ramp", "box_with_ramp", "cylinder",
// "cone", "quad", "capsule"), "radius", "thickness", "ramp_length", "ramp_height",
// "height", "segments", "material" / "materials", "receive_shadows" (default true:
// shadow projectors darken it).
#pragma once
#include "platform/core/reflect.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace eng {

// Scene value of a mesh shape: its name; an unknown name is a FieldError.
template <>
struct FieldCodec<MeshShape> {
    static void read(const Json& j, BindContext&, MeshShape& out);
};

class MeshRenderer : public Renderer {
public:
    MeshRenderer() : Renderer(RendererKind::Mesh) {}
    MeshParams mesh_params() const;
    void set_mesh(const MeshParams& p);
    // The shared mesh of the current parameters (built on first call after a change).
    const Mesh* mesh() const;
    // The same shape with this many segments around (a round shape drawn small needs fewer):
    // shared, the last one asked for kept at hand.
    const Mesh* mesh_with_segments(int segments) const;

    bool receive_shadows = true;

    // Registers the type and its scene fields (register_render_components calls it).
    static void reflect();

private:
    MeshShape shape_ = MeshShape::Box;
    float radius_ = 0.5f, thickness_ = 0.1f, ramp_length_ = 0.1f, ramp_height_ = 0.2f, height_ = 2.f;
    int segments_ = 0;
    mutable const Mesh* mesh_ = nullptr;
    mutable MeshParams built_for_;
    mutable const Mesh* detail_mesh_ = nullptr;
    mutable MeshParams detail_for_;
};

}  // namespace eng
