/*
 * Turns a camera's transform and lens fields into left-handed view and projection matrices, and
 * chains both to place world points on the screen. Cameras stay in one shared list while they
 * live. main() searches it afresh on each call.
 */
#include "platform/render/camera.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/render/instance_list.h"

namespace eng {

namespace {
detail::InstanceList<Camera>& list() {
    static detail::InstanceList<Camera> l;
    return l;
}
}  // namespace

Camera::Camera() { list().add(this); }
Camera::~Camera() { list().remove(this); }

Camera* Camera::main() {
    for (Camera* c : list().items())
        if (c->is_active_and_enabled() && c->game_object()->compare_tag("MainCamera")) return c;
    return nullptr;
}

Mat4 Camera::view_matrix() const {
    const Transform& t = transform();
    Vec3 eye = t.position();
    return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

Mat4 Camera::projection_matrix(float aspect) const {
    float n = std::max(near, 1e-4f);
    // Keeps the depth range from collapsing or reversing: near 5 with far 2 gives far 5.001.
    float f = std::max(far, n + 1e-3f);
    if (orthographic) {
        // The size is half the view's height: 5 at aspect 2 spans 20 by 10 units.
        float h = orthographic_size, w = h * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, n, f);
    }
    float fov = std::clamp(field_of_view, 1.f, 179.f) * k_deg2rad;
    return glm::perspectiveLH_NO(fov, aspect, n, f);
}

Vec3 Camera::world_to_screen_point(const Vec3& world) const {
    Vec4 view = view_matrix() * Vec4(world, 1);
    Vec4 clip = projection_matrix() * view;
    // A point level with the eye has w near 0 in perspective; the floor avoids dividing by zero.
    float w = std::fabs(clip.w) > 1e-8f ? clip.w : 1e-8f;
    Vec2 ndc{clip.x / w, clip.y / w};
    // NDC 0 lands mid-view and y grows upwards; z is view depth, negative behind the camera.
    return {(ndc.x * 0.5f + 0.5f) * k_view_width, (ndc.y * 0.5f + 0.5f) * k_view_height, view.z};
}

void Camera::reflect() {
    registry()
        .add<Camera>("Camera")
        .field("field_of_view", &Camera::field_of_view)
        .field("near", &Camera::near)
        .field("far", &Camera::far)
        .field("background_color", &Camera::background_color)
        .field("orthographic", &Camera::orthographic)
        .field("orthographic_size", &Camera::orthographic_size);
}

}  // namespace eng
