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
    void clear() { points_.clear(); }
    void on_enable() override { points_.clear(); }

private:
    std::deque<Point> points_;
};

}  // namespace eng
