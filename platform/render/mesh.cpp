/*
 * Generates vertices and triangles for the primitive shapes, either as a fresh mesh or from a
 * cache kept for the whole process. make_mesh() settles the segment counts, wraps a new Mesh in a
 * Builder and lets the shape functions append to it, then computes the bounds. Those functions
 * list corners in a convenient order, and Builder::tri() turns the triangles by their normals.
 * shared_mesh() reduces the parameters to the ones its shape uses and calls make_mesh() when that
 * key has no entry yet.
 */
#include "platform/render/mesh.h"

#include <atomic>
#include <cmath>
#include <map>
#include <tuple>

namespace eng {

namespace {

// Counting starts at 1, so a fresh mesh does not get id 0. The atomic keeps ids distinct when
// meshes are built on several threads.
std::atomic<uint64_t> g_next_mesh_id{1};
constexpr float k_pi = 3.14159265358979f;

// Appends to a mesh it does not own, which must outlive it. Indices count from the start of
// m.vertices, so several shapes can go into one mesh, as the box and wedge of BoxWithRamp do.
struct Builder {
    Mesh& m;
    uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
        // Callers may pass normals of another length, as cone() does, but not a zero vector, which
        // has no direction to normalise.
        m.vertices.push_back({p, glm::normalize(n), uv});
        return static_cast<uint32_t>(m.vertices.size() - 1);
    }
    // Adds a triangle facing the way its vertex normals point: the builders below need not
    // care about winding. Front faces are clockwise seen from outside, which in our
    // left-handed space is cross(b - a, c - a) pointing outward.
    void tri(uint32_t a, uint32_t b, uint32_t c) {
        const Vec3& pa = m.vertices[a].position;
        const Vec3& pb = m.vertices[b].position;
        const Vec3& pc = m.vertices[c].position;
        Vec3 face = glm::cross(pb - pa, pc - pa);
        Vec3 n = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
        // Compares the squared length of the cross product, so edges that span almost no area are
        // dropped before their direction is tested. The vertices stay in the list; just the
        // indices are left out.
        if (glm::dot(face, face) < 1e-14f) return;  // degenerate (a pole)
        // Swapping two corners reverses the cross product. A triangle listed the wrong way round
        // gives a negative dot product with its summed normals and is turned here.
        if (glm::dot(face, n) < 0) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        // Splits along the a-c diagonal, so the corners must run around the outline. Listed in a
        // crossing order, the two triangles would overlap and leave a gap.
        tri(a, b, c);
        tri(a, c, d);
    }
    // A flat quad from four corners in order around it, normal n.
    void flat_quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
        uint32_t ia = vertex(a, n, {0, 0}), ib = vertex(b, n, {1, 0}), ic = vertex(c, n, {1, 1}),
                 id = vertex(d, n, {0, 1});
        quad(ia, ib, ic, id);
    }
    void flat_tri(Vec3 a, Vec3 b, Vec3 c, Vec3 n) {
        uint32_t ia = vertex(a, n, {0, 0}), ib = vertex(b, n, {1, 0}), ic = vertex(c, n, {0.5f, 1});
        tri(ia, ib, ic);
    }
};

// A box between lo and hi, each face with its own normals; UVs follow the face's size so a
// tiled texture keeps its proportions on a stretched box.
void box(Builder& b, Vec3 lo, Vec3 hi) {
    Vec3 c[8];
    // The bits of the index choose the corner: 1 for high x, 2 for high y, 4 for high z. c[5] is
    // thus (hi.x, lo.y, hi.z).
    for (int i = 0; i < 8; ++i) c[i] = {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
    // The low x face uses the indices with bit 1 clear. Going 0, 2, 6, 4 changes one bit at a time
    // and so follows the outline, as quad() needs.
    b.flat_quad(c[0], c[2], c[6], c[4], {-1, 0, 0});
    b.flat_quad(c[1], c[3], c[7], c[5], {1, 0, 0});
    b.flat_quad(c[0], c[1], c[5], c[4], {0, -1, 0});
    b.flat_quad(c[2], c[3], c[7], c[6], {0, 1, 0});
    b.flat_quad(c[0], c[1], c[3], c[2], {0, 0, -1});
    b.flat_quad(c[4], c[5], c[7], c[6], {0, 0, 1});
}

// A wedge over the footprint x lo..hi, z z0..z1, rising from y0 at z0 to y1 at z1.
void wedge(Builder& b, float xlo, float xhi, float y0, float y1, float z0, float z1, bool bottom) {
    // Perpendicular to the slope direction (0, y1 - y0, z1 - z0), and pointing up as long as z1 >
    // z0. For the unit ramp it is (0, 1, -1) before normalising: up and back toward the low edge.
    Vec3 slope_n = glm::normalize(Vec3{0, z1 - z0, -(y1 - y0)});
    b.flat_quad({xlo, y0, z0}, {xhi, y0, z0}, {xhi, y1, z1}, {xlo, y1, z1}, slope_n);
    b.flat_quad({xlo, y0, z1}, {xhi, y0, z1}, {xhi, y1, z1}, {xlo, y1, z1}, {0, 0, 1});
    // BoxWithRamp leaves this face out because its wedge rests on the top of the cube, where the
    // face would be hidden.
    if (bottom) b.flat_quad({xlo, y0, z0}, {xhi, y0, z0}, {xhi, y0, z1}, {xlo, y0, z1}, {0, -1, 0});
    b.flat_tri({xlo, y0, z0}, {xlo, y0, z1}, {xlo, y1, z1}, {-1, 0, 0});
    b.flat_tri({xhi, y0, z0}, {xhi, y0, z1}, {xhi, y1, z1}, {1, 0, 0});
}

// Latitude/longitude sphere of radius r around centre, only the rows from lat0 to lat1
// (radians from the south pole), shifted up by dy above the equator and down below it
// (for capsules).
void sphere(Builder& b, float r, int seg, int rings, Vec3 centre = {0, 0, 0}, float lat0 = 0, float lat1 = k_pi,
            float y_offset = 0) {
    // Taken before anything is added, since the mesh may already hold vertices: a capsule calls
    // this function twice on one mesh.
    uint32_t base = static_cast<uint32_t>(b.m.vertices.size());
    for (int j = 0; j <= rings; ++j) {
        float lat = lat0 + (lat1 - lat0) * static_cast<float>(j) / rings;
        float y = -std::cos(lat), s = std::sin(lat);
        // Runs to seg inclusive, so the last column repeats the first position with u = 1. Sharing
        // the first column instead would squeeze the whole texture backwards into the last
        // segment.
        for (int i = 0; i <= seg; ++i) {
            float lon = 2 * k_pi * static_cast<float>(i) / seg;
            Vec3 n{s * std::cos(lon), y, s * std::sin(lon)};
            // y_offset moves all rows of this call alike. The capsule gets its two separated
            // halves from two calls with opposite offsets.
            Vec3 p = centre + n * r + Vec3{0, y_offset, 0};
            // v comes from the latitude itself, not the row number, so a lower half covers 0 to
            // 0.5 and an upper half continues from 0.5 to 1.
            b.vertex(p, n, {static_cast<float>(i) / seg, lat / k_pi});
        }
    }
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < seg; ++i) {
            uint32_t a = base + j * (seg + 1) + i;
            uint32_t c = a + seg + 1;
            // Rows are seg + 1 vertices apart, so c lies directly above a. At a pole one edge of
            // the quad shrinks to a point, and tri() drops the triangle that collapses with it.
            b.quad(a, a + 1, c + 1, c);
        }
}

// ny is 1 or -1 and decides through tri() which side is the front. The rim has its own vertices,
// apart from those of a cylinder or cone side, so the edge between them is shaded hard.
void disc(Builder& b, float r, float y, float ny, int seg) {
    uint32_t centre = b.vertex({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(b.m.vertices.size());
    for (int i = 0; i <= seg; ++i) {
        float a = 2 * k_pi * static_cast<float>(i) / seg;
        b.vertex({std::cos(a) * r, y, std::sin(a) * r}, {0, ny, 0},
                 {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int i = 0; i < seg; ++i) b.tri(centre, first + i, first + i + 1);
}

void cylinder_side(Builder& b, float r, float y0, float y1, int seg) {
    uint32_t base = static_cast<uint32_t>(b.m.vertices.size());
    for (int i = 0; i <= seg; ++i) {
        float a = 2 * k_pi * static_cast<float>(i) / seg;
        Vec3 n{std::cos(a), 0, std::sin(a)};
        b.vertex({n.x * r, y0, n.z * r}, n, {static_cast<float>(i) / seg, 0});
        b.vertex({n.x * r, y1, n.z * r}, n, {static_cast<float>(i) / seg, 1});
    }
    // Even offsets are the bottom ring and odd ones the top. The order is bottom i, bottom i + 1,
    // top i + 1, top i, once around the outline.
    for (int i = 0; i < seg; ++i) b.quad(base + 2 * i, base + 2 * i + 2, base + 2 * i + 3, base + 2 * i + 1);
}

void cone(Builder& b, int seg) {
    // Smooth side normals lean up by the slope (radius 0.5 over height 1).
    float ny = 0.5f;
    uint32_t base = static_cast<uint32_t>(b.m.vertices.size());
    for (int i = 0; i <= seg; ++i) {
        float a = 2 * k_pi * static_cast<float>(i) / seg;
        float mid = 2 * k_pi * (static_cast<float>(i) + 0.5f) / seg;
        b.vertex({std::cos(a) * 0.5f, -0.5f, std::sin(a) * 0.5f}, {std::cos(a), ny, std::sin(a)},
                 {static_cast<float>(i) / seg, 0});
        // The apex is repeated per segment, with the normal halfway between its two rim normals,
        // because no single normal would suit the whole tip.
        b.vertex({0, 0.5f, 0}, {std::cos(mid), ny, std::sin(mid)}, {(static_cast<float>(i) + 0.5f) / seg, 1});
    }
    for (int i = 0; i < seg; ++i) b.tri(base + 2 * i, base + 2 * i + 2, base + 2 * i + 1);
    disc(b, 0.5f, -0.5f, -1, seg);
}

void torus(Builder& b, float major, float minor, int seg, int tube_seg) {
    uint32_t base = static_cast<uint32_t>(b.m.vertices.size());
    for (int i = 0; i <= seg; ++i) {
        float u = 2 * k_pi * static_cast<float>(i) / seg;
        Vec3 dir{std::cos(u), std::sin(u), 0};  // around the hole, in the x/y plane
        for (int j = 0; j <= tube_seg; ++j) {
            float v = 2 * k_pi * static_cast<float>(j) / tube_seg;
            // The tube's cross-section lies in the plane of dir and z. With major 0.5 and minor
            // 0.1, v = 0 lands at distance 0.6 from the centre and v = pi at 0.4, the edge of the
            // hole.
            Vec3 n = dir * std::cos(v) + Vec3{0, 0, std::sin(v)};
            b.vertex(dir * major + n * minor, n, {static_cast<float>(i) / seg, static_cast<float>(j) / tube_seg});
        }
    }
    for (int i = 0; i < seg; ++i)
        for (int j = 0; j < tube_seg; ++j) {
            uint32_t a = base + i * (tube_seg + 1) + j;
            uint32_t c = a + tube_seg + 1;
            b.quad(a, a + 1, c + 1, c);
        }
}

}  // namespace

// This constructor is the one place an id is drawn; a copied Mesh would carry the id of its
// source.
Mesh::Mesh() : id_(g_next_mesh_id++) {}

void Mesh::compute_bounds() {
    if (vertices.empty()) {
        // An empty mesh gets a zero-size box at the origin, as there is no first vertex to start
        // from.
        bounds_min = bounds_max = Vec3{0};
        return;
    }
    bounds_min = bounds_max = vertices[0].position;
    for (auto& v : vertices) {
        bounds_min = glm::min(bounds_min, v.position);
        bounds_max = glm::max(bounds_max, v.position);
    }
}

// Serves both directions of the lookup. "ring" must stay ahead of "torus", since mesh_shape_name()
// returns the first match. A new shape needs a row here, or it cannot be parsed and is named
// "box".
static const struct {
    const char* name;
    MeshShape shape;
} k_shapes[] = {
    {"box", MeshShape::Box},           {"sphere", MeshShape::Sphere}, {"ring", MeshShape::Ring},
    {"torus", MeshShape::Ring},        {"ramp", MeshShape::Ramp},     {"box_with_ramp", MeshShape::BoxWithRamp},
    {"cylinder", MeshShape::Cylinder}, {"cone", MeshShape::Cone},     {"quad", MeshShape::Quad},
    {"capsule", MeshShape::Capsule},
};

bool parse_mesh_shape(std::string_view name, MeshShape& out) {
    for (auto& s : k_shapes)
        if (name == s.name) {
            out = s.shape;
            return true;
        }
    // out keeps its previous value when the name is unknown.
    return false;
}

const char* mesh_shape_name(MeshShape shape) {
    for (auto& s : k_shapes)
        if (s.shape == shape) return s.name;
    return "box";
}

std::unique_ptr<Mesh> make_mesh(const MeshParams& p) {
    auto m = std::make_unique<Mesh>();
    Builder b{*m};
    // Fewer than 3 segments cannot enclose an area, so 0, 1, 2 and negative values give 24.
    int seg = p.segments > 2 ? p.segments : 24;
    // 24 segments give 12 rings. The floor of 4 leaves at least 2 for each half of a capsule.
    int rings = std::max(4, seg / 2);
    switch (p.shape) {
        case MeshShape::Box:
            box(b, Vec3{-0.5f}, Vec3{0.5f});
            break;
        case MeshShape::Sphere:
            sphere(b, 0.5f, seg, rings);
            break;
        case MeshShape::Ring:
            // The long way round gets twice the segments and the tube half, at least 8: the
            // default 24 becomes 48 by 12. The floors keep both radii above zero.
            torus(b, std::max(p.radius, 1e-3f), std::max(p.thickness, 1e-3f), seg * 2, std::max(8, seg / 2));
            break;
        case MeshShape::Ramp:
            wedge(b, -0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f, true);
            break;
        case MeshShape::BoxWithRamp: {
            box(b, Vec3{-0.5f}, Vec3{0.5f});
            // Limited to the cube's length so the wedge cannot start in front of it. The default
            // 0.1 makes it run from z = 0.4 to 0.5.
            float len = std::clamp(p.ramp_length, 1e-3f, 1.f);
            float h = std::max(p.ramp_height, 1e-3f);
            wedge(b, -0.5f, 0.5f, 0.5f, 0.5f + h, 0.5f - len, 0.5f, false);
            break;
        }
        case MeshShape::Cylinder:
            cylinder_side(b, 0.5f, -0.5f, 0.5f, seg);
            disc(b, 0.5f, 0.5f, 1, seg);
            disc(b, 0.5f, -0.5f, -1, seg);
            break;
        case MeshShape::Cone:
            cone(b, seg);
            break;
        case MeshShape::Quad:
            b.flat_quad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
            break;
        case MeshShape::Capsule: {
            // Half the length of the straight part. Height 2 gives 0.5, so the half spheres of
            // radius 0.5 end at y = -1 and 1. A height of 1 or less gives a plain sphere.
            float half = std::max(p.height * 0.5f - 0.5f, 0.f);
            sphere(b, 0.5f, seg, rings / 2, {0, 0, 0}, 0, k_pi / 2, -half);
            sphere(b, 0.5f, seg, rings / 2, {0, 0, 0}, k_pi / 2, k_pi, half);
            if (half > 0) cylinder_side(b, 0.5f, -half, half, seg);
            break;
        }
    }
    m->compute_bounds();
    return m;
}

const Mesh* shared_mesh(const MeshParams& p) {
    // Parameters that do not shape the mesh are normalised so equal meshes share one entry.
    MeshParams key = p;
    if (key.shape != MeshShape::Ring) key.radius = key.thickness = 0;
    if (key.shape != MeshShape::BoxWithRamp) key.ramp_length = key.ramp_height = 0;
    if (key.shape != MeshShape::Capsule) key.height = 0;
    if (key.shape == MeshShape::Box || key.shape == MeshShape::Ramp || key.shape == MeshShape::BoxWithRamp ||
        key.shape == MeshShape::Quad)
        key.segments = 0;
    // The map needs an ordering, which a tuple has and MeshParams lacks. A new field that shapes a
    // mesh must be added here, or different meshes would share an entry.
    auto tie = [](const MeshParams& k) {
        return std::make_tuple(static_cast<int>(k.shape), k.radius, k.thickness, k.ramp_length, k.ramp_height, k.height,
                               k.segments);
    };
    // Entries are not removed, so a returned pointer stays good while the program runs;
    // MeshRenderer keeps one on that basis.
    static std::map<decltype(tie(key)), std::unique_ptr<Mesh>> cache;
    auto& slot = cache[tie(key)];
    // Building from p rather than key gives the same mesh, because make_mesh() does not read the
    // zeroed fields for that shape.
    if (!slot) slot = make_mesh(p);
    return slot.get();
}

}  // namespace eng
