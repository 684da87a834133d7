// A fading ribbon behind a moving object. The back end records the object's position each
// time it draws (headless runs record nothing), drops points older than `time`, and draws
// a camera-facing strip whose width goes from `width` to `end_width` and whose alpha fades
// to 0 along its length. Colour: `color` times the material's colour times its named
// colour "_TintColor".
//
// Scene fields: "time" (s, 0.5), "width" (0.1), "end_width" (0), "color",
// "min_vertex_distance" (0.05), "emitting" (true), "material".
#pragma once
#include <deque>
#include <vector>

#include "platform/render/renderer.h"

namespace eng {

class TrailRenderer : public Renderer {
public:
    TrailRenderer();
    ~TrailRenderer() override;

    float time = 0.5f;
    float width = 0.1f;
    float end_width = 0.f;
    Color color{1, 1, 1, 1};
    float min_vertex_distance = 0.05f;
    bool emitting = true;

    struct Point {
        Vec3 position;
        float birth;  // game clock
    };
    // Back end: records the current position at game clock `now`, drops old points.
    void sample(float now);
    const std::deque<Point>& points() const { return points_; }
    // One vertex of the strip, in world space.
    struct Vertex {
        Vec3 position;
        Color color;
    };
    // Appends the strip as triangles, facing a camera at camera_pos, from the oldest point to
    // the object's position now (the head), at game clock `now`, in colour `base` fading out
    // along it. camera_right is the side of a strip seen end on. Nothing for fewer than two
    // points or a time of 0.
    void build_strip(const Vec3& camera_pos, const Vec3& camera_right, float now, const Color& base,
                     std::vector<Vertex>& out) const;
    void clear() { points_.clear(); }
    void on_enable() override { points_.clear(); }
    // Registers the type and its scene fields (register_render_components calls it).
    static void reflect();

private:
    std::deque<Point> points_;
};

}  // namespace eng
