// A collider made from one of the mesh primitives, in the same unit space as the drawn
// primitive so that it matches the object's mesh when both take their size from the
// transform: "box", "sphere", "capsule", "cylinder", "ramp" (a wedge), "box_with_ramp" (a
// path piece: box with a wedge on top at its far end), "ring" / "torus" (a hoop: a tube of
// box segments around z; with "convex" the filled disc instead).
//
// Scene fields: "is_trigger", "center", "mesh", "convex", "radius", "thickness", "height",
// "ramp_length", "ramp_height", "segments" (the same meaning as the mesh primitive's).
// An unknown "mesh" name is a scene error.
#pragma once
#include <string>

#include "platform/physics/collider.h"

namespace eng {

class MeshCollider : public Collider {
public:
    // False (and nothing changes) for an unknown primitive name.
    bool set_mesh(const std::string& name);
    const std::string& mesh() const { return mesh_; }
    bool convex() const { return convex_; }
    void set_convex(bool c);
    // Ring centre-line radius, tube radius and so on, as the scene fields.
    void set_params(float radius, float thickness);

    ColliderShape shape() const override;
    static void reflect();

private:
    std::string mesh_ = "box";
    bool convex_ = false;
    float radius_ = 0.5f;
    float thickness_ = 0.1f;
    float height_ = 2.f;
    float ramp_length_ = 0.1f;
    float ramp_height_ = 0.2f;
    int segments_ = 0;
};

// Parses a primitive name as MeshCollider takes it; false for an unknown name.
bool parse_collider_mesh(const std::string& name, ColliderShape::Kind& out);

}  // namespace eng
