/*
 * Records where an object has been and turns those points into a ribbon of triangles that faces
 * the camera. sample() maintains the queue, oldest point first, and build_strip() reads it without
 * changing it, adding the object's current position as the newest end. Both must be given the same
 * clock, since ages are the difference between now and a point's birth.
 */
#include "platform/render/trail_renderer.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"

namespace eng {

TrailRenderer::TrailRenderer() : Renderer(RendererKind::Trail) {}
TrailRenderer::~TrailRenderer() = default;

// Old points go even when emitting is off, so an existing trail still runs out. Looking at the
// front alone is enough while now never goes backwards.
void TrailRenderer::sample(float now) {
    while (!points_.empty() && points_.front().birth < now - time) points_.pop_front();
    if (!emitting) return;
    Vec3 p = transform().position();
    if (points_.empty() || distance(points_.back().position, p) >= min_vertex_distance) {
        points_.push_back({p, now});
        // A bound on the strip's length whatever the object does.
        if (points_.size() > 512) points_.pop_front();
    }
}

void TrailRenderer::build_strip(const Vec3& camera_pos, const Vec3& camera_right, float now, const Color& base,
                                std::vector<Vertex>& out) const {
    const Vec3 head = transform().position();
    // The extra point is the head: index points_.size() stands for the live position, with age 0.
    const size_t n = points_.size() + 1;
    if (n < 2 || time <= 0) return;
    auto point = [&](size_t i) { return i < points_.size() ? points_[i].position : head; };
    auto age = [&](size_t i) { return i < points_.size() ? (now - points_[i].birth) / time : 0.f; };
    Vec3 prev_l{0}, prev_r{0};
    Color prev_c;
    for (size_t i = 0; i < n; ++i) {
        const Vec3 p = point(i);
        // The direction runs from the previous point to the next one; at either end the point
        // itself replaces the missing neighbour.
        const Vec3 along = (i + 1 < n ? point(i + 1) : p) - (i > 0 ? point(i - 1) : p);
        Vec3 side = glm::cross(along, p - camera_pos);
        const float len = glm::length(side);
        // The cross product vanishes when the strip points at the camera or neighbours coincide;
        // dividing by that length would give invalid positions.
        side = len > 1e-6f ? side / len : camera_right;
        const float a = std::clamp(age(i), 0.f, 1.f);  // 0 at the head, 1 at the oldest end
        const float w = lerp(width, end_width, a) * 0.5f;
        Color c = base;
        c.a *= 1.f - a;
        const Vec3 l = p - side * w, r = p + side * w;
        if (i > 0) {
            // Two triangles join this pair of edge points to the previous pair, so n points append
            // 6 * (n - 1) vertices.
            out.insert(out.end(), {{prev_l, prev_c}, {prev_r, prev_c}, {r, c}});
            out.insert(out.end(), {{prev_l, prev_c}, {r, c}, {l, c}});
        }
        prev_l = l, prev_r = r, prev_c = c;
    }
}

void TrailRenderer::reflect() {
    auto b = registry().add<TrailRenderer>("TrailRenderer");
    b.field("time", &TrailRenderer::time)
        .field("width", &TrailRenderer::width)
        .field("end_width", &TrailRenderer::end_width)
        .field("color", &TrailRenderer::color)
        .field("min_vertex_distance", &TrailRenderer::min_vertex_distance)
        .field("emitting", &TrailRenderer::emitting);
    reflect_materials(b);
}

}  // namespace eng
