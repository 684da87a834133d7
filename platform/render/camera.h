// A camera: where the 3D scene is seen from. It looks along its object's forward axis (+z)
// with +y up, left-handed. The drawn view is always the 9:16 reference view (540x960,
// letterboxed into the window), so the aspect ratio is fixed.
//
// Scene fields: "field_of_view" (vertical, degrees), "near", "far", "background_color"
// (the sky above the horizon; the fog colour is the horizon), "orthographic",
// "orthographic_size" (half the view height in world units).
#pragma once
#include <vector>

#include "platform/core/component.h"

namespace eng {

inline constexpr float k_view_width = 540.f;
inline constexpr float k_view_height = 960.f;
inline constexpr float k_view_aspect = k_view_width / k_view_height;

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    float field_of_view = 60.f;
    float near = 0.3f;
    float far = 1000.f;
    Color background_color{0.55f, 0.75f, 0.95f, 1.f};
    bool orthographic = false;
    float orthographic_size = 5.f;

    // The enabled camera on an active object tagged "MainCamera" (the first one made), or
    // nullptr.
    static Camera* main();

    Mat4 view_matrix() const;
    Mat4 projection_matrix(float aspect = k_view_aspect) const;
    Mat4 view_projection() const { return projection_matrix() * view_matrix(); }
    // A world point in reference view pixels (origin bottom left); z is the distance in
    // front of the camera (negative: behind it).
    Vec3 world_to_screen_point(const Vec3& world) const;

    // Registers the type and its scene fields (register_render_components calls it).
    static void reflect();
};

}  // namespace eng
