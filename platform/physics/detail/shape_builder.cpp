// Bullet shapes for the collider primitives, with the object's world scale baked in (so a
// scale change rebuilds the shape instead of scaling it, which keeps margins sane on the
// thin boxes of the track).
#include <cmath>

#include "platform/physics/detail/world_impl.h"

namespace eng::detail {

namespace {

// Floor for half extents and radii, so a zero size or scale still gives Bullet a shape with some
// thickness.
constexpr float k_min_extent = 1e-4f;
constexpr float k_pi = 3.14159265358979f;

Vec3 abs3(const Vec3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float max3(const Vec3& v) { return std::max(v.x, std::max(v.y, v.z)); }
Vec3 at_least(const Vec3& v, float m) { return {std::max(v.x, m), std::max(v.y, m), std::max(v.z, m)}; }

btTransform at(const Vec3& p) { return btTransform(btQuaternion::getIdentity(), bt(p)); }

// Takes ownership of s; t places the part in the object's scaled but unrotated frame.
void add(std::vector<ShapePart>& out, btCollisionShape* s, const btTransform& t) {
    out.push_back({std::unique_ptr<btCollisionShape>(s), t});
}

// A convex hull of points already in the scaled local frame; margin kept below a tenth of the
// smallest extent so a small wedge does not grow noticeably.
btConvexHullShape* hull(const Vec3* pts, int n) {
    auto* h = new btConvexHullShape();
    Vec3 lo = pts[0], hi = pts[0];
    for (int i = 0; i < n; ++i) {
        // The false puts off the bounds update for each point; recalcLocalAabb does it once and
        // must follow the last point.
        h->addPoint(bt(pts[i]), false);
        lo = glm::min(lo, pts[i]);
        hi = glm::max(hi, pts[i]);
    }
    h->recalcLocalAabb();
    Vec3 ext = hi - lo;
    float smallest = std::max(std::min(ext.x, std::min(ext.y, ext.z)), k_min_extent);
    // A wedge 0.1 thick gets a margin of 0.01; from 0.2 upwards the cap of 0.02 applies.
    h->setMargin(std::min(0.02f, 0.1f * smallest));
    return h;
}

// Builds a ring around the local z axis, as one solid disc or as boxes that leave the hole open. s
// must already be absolute and c already scaled.
void ring_parts(const ColliderShape& d, const Vec3& s, const Vec3& c, std::vector<ShapePart>& out) {
    const float r = std::fabs(d.radius), t = std::max(std::fabs(d.thickness), k_min_extent);
    if (d.convex) {
        Vec3 half = at_least(Vec3{(r + t) * s.x, (r + t) * s.y, t * s.z}, k_min_extent);
        add(out, new btCylinderShapeZ(bt(half)), at(c));
        return;
    }
    const int n = d.segments > 2 ? d.segments : 16;
    // Measured at the outer radius, so under a uniform scale neighbouring boxes meet at their
    // outer corners and overlap further in. Radius 1, thickness 0.1 and 16 segments give 1.1 *
    // tan(11.25 degrees), about 0.219.
    const float half_len = (r + t) * std::tan(k_pi / static_cast<float>(n));
    for (int i = 0; i < n; ++i) {
        float a = 2.f * k_pi * static_cast<float>(i) / static_cast<float>(n);
        Vec3 radial{std::cos(a), std::sin(a), 0}, tangent{-std::sin(a), std::cos(a), 0};
        // Under a non-uniform scale the segment keeps its length along the scaled tangent.
        Vec3 st = s * tangent, sr = s * radial;
        float lt = glm::length(st), lr = glm::length(sr);
        // Turns the box so its y axis follows the scaled tangent. Segment 0 has tangent (0, 1):
        // atan2 gives 90 degrees and the angle comes out as 0.
        float angle = std::atan2(st.y, st.x) - k_pi * 0.5f;
        Vec3 half = at_least(Vec3{t * lr, half_len * lt, t * s.z}, k_min_extent);
        btTransform tr(btQuaternion(btVector3(0, 0, 1), angle), bt(c + s * (radial * r)));
        add(out, new btBoxShape(bt(half)), tr);
    }
}

}  // namespace

// Appends to out without clearing it, so build_shape can gather several colliders in one list and
// tell their parts apart by its growth.
void build_parts(const ColliderShape& d, const Vec3& scale, std::vector<ShapePart>& out) {
    const Vec3 s = abs3(scale);
    // Uses the signed scale, unlike the sizes: a negative scale mirrors the offset but must not
    // turn an extent negative.
    const Vec3 c = d.center * scale;
    using K = ColliderShape::Kind;
    switch (d.kind) {
        case K::Box:
            add(out, new btBoxShape(bt(at_least(abs3(d.size) * s * 0.5f, k_min_extent))), at(c));
            break;
        case K::Sphere:
            add(out, new btSphereShape(std::max(std::fabs(d.radius) * max3(s), k_min_extent)), at(c));
            break;
        case K::Capsule: {
            float r = std::max(std::fabs(d.radius) * std::max(s.x, s.z), k_min_extent);
            float h = std::fabs(d.height) * s.y;
            // Bullet wants the distance between the cap centres, not the full height. Height 2
            // with radius 0.5 passes 1; a height below the diameter passes 0, which leaves a
            // sphere.
            add(out, new btCapsuleShape(r, std::max(h - 2.f * r, 0.f)), at(c));
            break;
        }
        case K::Cylinder:
            add(out, new btCylinderShape(bt(at_least(s * 0.5f, k_min_extent))), at(c));
            break;
        case K::Cone:
            add(out, new btConeShape(std::max(0.5f * std::max(s.x, s.z), k_min_extent), std::max(s.y, k_min_extent)),
                at(c));
            break;
        case K::Quad:
            add(out,
                new btBoxShape(
                    bt(Vec3{std::max(0.5f * s.x, k_min_extent), std::max(0.5f * s.y, k_min_extent), k_min_extent})),
                at(c));
            break;
        case K::Ramp: {
            // Four corners on the floor and two at the top of the +z side, so the slope climbs
            // towards +z.
            Vec3 p[6] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {-0.5f, -0.5f, 0.5f},
                         {0.5f, -0.5f, 0.5f},   {-0.5f, 0.5f, 0.5f},  {0.5f, 0.5f, 0.5f}};
            for (auto& v : p) v = v * s;
            add(out, hull(p, 6), at(c));
            break;
        }
        case K::BoxWithRamp: {
            add(out, new btBoxShape(bt(at_least(s * 0.5f, k_min_extent))), at(c));
            // Both are shares of the box's own size, as the points are scaled later. A length of
            // 0.25 makes the wedge run from z 0.25 to the edge at 0.5.
            float len = std::clamp(std::fabs(d.ramp_length), 0.f, 1.f), hgt = std::fabs(d.ramp_height);
            if (len > 0 && hgt > 0) {
                float z0 = 0.5f - len;
                Vec3 p[6] = {{-0.5f, 0.5f, z0},  {0.5f, 0.5f, z0},          {-0.5f, 0.5f, 0.5f},
                             {0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f + hgt, 0.5f}, {0.5f, 0.5f + hgt, 0.5f}};
                for (auto& v : p) v = v * s;
                add(out, hull(p, 6), at(c));
            }
            break;
        }
        case K::Ring:
            ring_parts(d, s, c, out);
            break;
    }
}

// Works out the world box from the numbers alone, without a Bullet shape, so a size rule changed
// in build_parts must be changed here too. The minimum extent is not applied.
Aabb shape_bounds(const ColliderShape& d, const Pose& pose) {
    const Vec3 s = abs3(pose.scale);
    const Vec3 c = pose.pos + pose.rot * (d.center * pose.scale);
    using K = ColliderShape::Kind;
    if (d.kind == K::Sphere) {
        float r = std::fabs(d.radius) * max3(s);
        return {c - Vec3(r), c + Vec3(r)};
    }
    // Local box about the centre, in scaled units.
    Vec3 lo, hi;
    switch (d.kind) {
        case K::Box:
            hi = abs3(d.size) * s * 0.5f;
            lo = -hi;
            break;
        case K::Capsule: {
            float r = std::fabs(d.radius) * std::max(s.x, s.z);
            // Keeps to the sphere build_parts makes of a short capsule: radius 1 with height 1
            // gives 1, not 0.5.
            float h = std::max(std::fabs(d.height) * s.y * 0.5f, r);
            hi = {r, h, r};
            lo = -hi;
            break;
        }
        case K::BoxWithRamp:
            lo = -s * 0.5f;
            hi = Vec3{0.5f, 0.5f + std::fabs(d.ramp_height), 0.5f} * s;
            break;
        case K::Ring: {
            float r = std::fabs(d.radius) + std::fabs(d.thickness);
            hi = Vec3{r, r, std::fabs(d.thickness)} * s;
            lo = -hi;
            break;
        }
        case K::Quad:
            hi = Vec3{0.5f, 0.5f, 0} * s;
            lo = -hi;
            break;
        default:  // unit-cube primitives
            hi = s * 0.5f;
            lo = -hi;
            break;
    }
    Aabb out{Vec3(INFINITY), Vec3(-INFINITY)};
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks one axis: 5 is binary 101 and takes hi.x, lo.y and hi.z.
        Vec3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        Vec3 w = c + pose.rot * corner;
        out.min = glm::min(out.min, w);
        out.max = glm::max(out.max, w);
    }
    return out;
}

}  // namespace eng::detail
