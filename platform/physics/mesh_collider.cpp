/*
 * Turns a primitive name or kind plus a few dimensions into the ColliderShape that the physics
 * world builds from. Names are resolved through one table, used in both directions. The setters
 * store a value and call shape_changed(), those for kind and convexity only when it differs.
 * shape() then copies the current settings into a fresh description, so callers hold no reference
 * into the component.
 */
#include "platform/physics/mesh_collider.h"

namespace eng {

namespace {

struct Name {
    const char* name;
    ColliderShape::Kind kind;
};
// Order matters for kinds with two names: the reverse lookup returns the first match, so
// Kind::Ring gives "ring" even when it was parsed from "torus".
constexpr Name k_names[] = {
    {"box", ColliderShape::Kind::Box},         {"sphere", ColliderShape::Kind::Sphere},
    {"capsule", ColliderShape::Kind::Capsule}, {"cylinder", ColliderShape::Kind::Cylinder},
    {"cone", ColliderShape::Kind::Cone},       {"quad", ColliderShape::Kind::Quad},
    {"ramp", ColliderShape::Kind::Ramp},       {"box_with_ramp", ColliderShape::Kind::BoxWithRamp},
    {"ring", ColliderShape::Kind::Ring},       {"torus", ColliderShape::Kind::Ring},
};

}  // namespace

bool parse_collider_mesh(std::string_view name, ColliderShape::Kind& out) {
    for (const Name& n : k_names)
        if (name == n.name) {
            out = n.kind;
            return true;
        }
    // out is left untouched here, so a caller may read it only after a true result, as set_mesh
    // does with its uninitialised k.
    return false;
}

const char* collider_mesh_name(ColliderShape::Kind k) {
    for (const Name& n : k_names)
        if (n.kind == k) return n.name;
    return "box";
}

bool MeshCollider::set_mesh(std::string_view name) {
    ColliderShape::Kind k;
    if (!parse_collider_mesh(name, k)) return false;
    set_mesh(k);
    return true;
}

void MeshCollider::set_mesh(ColliderShape::Kind k) {
    if (k == kind_) return;
    kind_ = k;
    shape_changed();
}

void MeshCollider::set_convex(bool c) {
    if (c == convex_) return;
    convex_ = c;
    shape_changed();
}

void MeshCollider::set_ring(float radius, float thickness) {
    radius_ = radius;
    thickness_ = thickness;
    shape_changed();
}

void MeshCollider::set_ramp(float length, float height) {
    ramp_length_ = length;
    ramp_height_ = height;
    shape_changed();
}

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = kind_;
    s.center = center_;
    s.convex = convex_;
    // Primitives live in the unit cube: a sphere's radius there is 0.5 unless a ring or
    // capsule says otherwise.
    s.radius = kind_ == ColliderShape::Kind::Sphere ? 0.5f : radius_;
    s.thickness = thickness_;
    s.height = height_;
    s.ramp_length = ramp_length_;
    s.ramp_height = ramp_height_;
    s.segments = segments_;
    return s;
}

void MeshCollider::reflect() {
    auto b = registry().add<MeshCollider>("MeshCollider");
    reflect_base(b);
    // Fields bind to the members, not the setters. The "mesh" value goes through the FieldCodec in
    // the header, which throws FieldError for a non-string or unknown name.
    b.field("mesh", &MeshCollider::kind_)
        .field("convex", &MeshCollider::convex_)
        .field("radius", &MeshCollider::radius_)
        .field("thickness", &MeshCollider::thickness_)
        .field("height", &MeshCollider::height_)
        .field("ramp_length", &MeshCollider::ramp_length_)
        .field("ramp_height", &MeshCollider::ramp_height_)
        .field("segments", &MeshCollider::segments_)
        .range(0, 256);
}

}  // namespace eng
