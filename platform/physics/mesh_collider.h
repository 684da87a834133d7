// A collider made from one of the mesh primitives, in the same unit space as the drawn
// primitive so that it matches the object's mesh when both take their size from the
// transform: "box", "sphere", "capsule", "cylinder", "cone", "quad", "ramp" (a wedge),
// "box_with_ramp" (a path piece: box with a wedge on top at its far end), "ring" / "torus"
// (a hoop: a tube of box segments around z; with "convex" the filled disc instead).
//
// Scene fields: "is_trigger", "center", "mesh", "convex", "radius", "thickness", "height",
// "ramp_length", "ramp_height", "segments" (the same meaning as the mesh primitive's).
// An unknown "mesh" name is a scene error.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/reflect.h"
#include "platform/physics/collider.h"

namespace eng {

// Parses a primitive name as MeshCollider takes it; false for an unknown name.
bool parse_collider_mesh(std::string_view name, ColliderShape::Kind& out);
const char* collider_mesh_name(ColliderShape::Kind k);

class MeshCollider : public Collider {
public:
    // False (and nothing changes) for an unknown primitive name.
    bool set_mesh(std::string_view name);
    void set_mesh(ColliderShape::Kind k);
    ColliderShape::Kind mesh() const { return kind_; }
    bool convex() const { return convex_; }
    void set_convex(bool c);
    // Ring centre-line and tube radius (also the sphere / capsule radius).
    void set_ring(float radius, float thickness);
    void set_ramp(float length, float height);

    ColliderShape shape() const override;
    static void reflect();

private:
    ColliderShape::Kind kind_ = ColliderShape::Kind::Box;
    bool convex_ = false;
    float radius_ = 0.5f;
    float thickness_ = 0.1f;
    float height_ = 2.f;
    float ramp_length_ = 0.1f;
    float ramp_height_ = 0.2f;
    int segments_ = 0;
};

// Scene value of "mesh": a primitive name.
template <>
struct FieldCodec<ColliderShape::Kind> {
    static void read(const Json& j, BindContext&, ColliderShape::Kind& out) {
        if (!j.is_string() || !parse_collider_mesh(j.get<std::string>(), out))
            throw FieldError(
                "expected a collider mesh: box, sphere, capsule, cylinder, cone, quad, ramp, "
                "box_with_ramp, ring or torus");
    }
};

}  // namespace eng
