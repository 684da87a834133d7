/*
 * Turns the projector's settings and its object's pose into the blob's size and a
 * world-to-projector matrix, and exposes the settings as scene fields.
 */
#include "platform/render/shadow_projector.h"

#include <cmath>
#include <glm/ext/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"

namespace eng {

// In perspective the size grows with distance: 90 degrees at d = 2 gives a half height of 2. The
// clamp keeps the half angle under 90 degrees, where the tangent blows up, and a negative d counts
// as 0.
Vec2 ShadowProjector::half_extent_at(float d) const {
    float h;
    if (orthographic)
        h = orthographic_size;
    else
        h = std::max(d, 0.f) * std::tan(std::clamp(field_of_view, 0.01f, 179.f) * 0.5f * k_deg2rad);
    return {h * aspect_ratio, h};
}

Mat4 ShadowProjector::world_to_projector() const {
    // Rotation and position only: the blob's size is in world units whatever the scale.
    const Transform& t = transform();
    // The conjugate of a unit quaternion is its inverse.
    Mat4 m = glm::mat4_cast(glm::conjugate(t.rotation()));
    // The translation applies first, so the rotation turns about the projector.
    return m * glm::translate(Mat4(1), -t.position());
}

void ShadowProjector::reflect() {
    registry()
        .add<ShadowProjector>("ShadowProjector")
        .field("near_clip_plane", &ShadowProjector::near_clip_plane)
        .field("far_clip_plane", &ShadowProjector::far_clip_plane)
        .field("field_of_view", &ShadowProjector::field_of_view)
        .field("aspect_ratio", &ShadowProjector::aspect_ratio)
        .field("orthographic", &ShadowProjector::orthographic)
        .field("orthographic_size", &ShadowProjector::orthographic_size)
        .field("strength", &ShadowProjector::strength);
}

}  // namespace eng
