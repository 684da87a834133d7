// Triangle meshes built from primitives. Every primitive is built in a unit space and is
// sized by its object's transform: a box or a path piece is scaled, never rebuilt.
//
// Shapes (all centred on the origin unless said otherwise; +z is forward, down the track):
//   "box"            unit cube, -0.5..0.5 on each axis
//   "sphere"         diameter 1
//   "ring"           torus lying in the x/y plane (the hole looks along z): centre-line radius
//                    `radius` (default 0.5), tube radius `thickness` (default 0.1)
//   "ramp"           wedge in the unit cube: full bottom face, a slope rising from the near
//                    bottom edge (z = -0.5, y = -0.5) to the far top edge (z = 0.5, y = 0.5)
//   "box_with_ramp"  the unit cube plus a wedge on its top face at the far end: the wedge
//                    starts `ramp_length` before z = 0.5 and rises to `ramp_height` above
//                    y = 0.5 at z = 0.5 (both in the cube's unit, so they scale with it)
//   "cylinder"       axis y, diameter 1, height 1
//   "cone"           axis y, base of diameter 1 at y = -0.5, apex at y = 0.5
//   "quad"           1 x 1 in the x/y plane, facing -z (toward a camera looking along +z)
//   "capsule"        axis y, diameter 1, total height `height` (default 2)
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace eng {

enum class MeshShape { Box, Sphere, Ring, Ramp, BoxWithRamp, Cylinder, Cone, Quad, Capsule };

// Parses a shape name; false for an unknown one.
bool parse_mesh_shape(std::string_view name, MeshShape& out);
const char* mesh_shape_name(MeshShape s);

struct MeshParams {
    MeshShape shape = MeshShape::Box;
    float radius = 0.5f;       // ring centre-line radius
    float thickness = 0.1f;    // ring tube radius
    float ramp_length = 0.1f;  // box_with_ramp: length of the wedge, fraction of the cube
    float ramp_height = 0.2f;  // box_with_ramp: height of the wedge, fraction of the cube
    float height = 2.f;        // capsule total height
    int segments = 0;          // round shapes: segments around; 0 picks a good default
    bool operator==(const MeshParams&) const = default;
};

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

class Mesh {
public:
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // triangles, clockwise seen from outside (left-handed)
    Vec3 bounds_min{0}, bounds_max{0};

    size_t triangle_count() const { return indices.size() / 3; }
    void compute_bounds();
    // Unique for the process; the back end keys its GPU copies by it.
    uint64_t id() const { return id_; }
    Mesh();

private:
    uint64_t id_;
};

// Builds a new mesh.
std::unique_ptr<Mesh> make_mesh(const MeshParams& p);
// One shared, immutable mesh per distinct parameter set, built on first use.
const Mesh* shared_mesh(const MeshParams& p);

}  // namespace eng
