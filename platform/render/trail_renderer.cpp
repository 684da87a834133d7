#include "platform/render/trail_renderer.h"

#include "platform/core/game_object.h"

namespace eng {

TrailRenderer::TrailRenderer() : Renderer(RendererKind::Trail) {}
TrailRenderer::~TrailRenderer() = default;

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

}  // namespace eng
