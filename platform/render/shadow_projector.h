// A blob shadow: darkens, with a soft round blob, whatever lies in front of its object
// along the forward axis between the near and far clip planes (point it down under an
// obstacle). Sizes are world units along the object's axes; its scale is ignored.
//
// Orthographic: the blob fills a box orthographic_size * aspect_ratio wide (x) and
// orthographic_size high (y), each measured from the centre. Perspective: the volume opens
// by field_of_view (vertical, degrees) and aspect_ratio.
//
// Scene fields: "near_clip_plane", "far_clip_plane", "field_of_view", "aspect_ratio",
// "orthographic", "orthographic_size", "strength" (0..1, how dark the centre gets).
#pragma once

#include "platform/core/component.h"

namespace eng {

class ShadowProjector : public Component {
public:
    float near_clip_plane = 0.1f;
    float far_clip_plane = 100.f;
    float field_of_view = 60.f;
    float aspect_ratio = 1.f;
    bool orthographic = true;
    float orthographic_size = 1.f;
    float strength = 0.5f;

    // Half extents of the blob at a distance d along the forward axis (x, y).
    Vec2 half_extent_at(float d) const;
    // World to projector space: x, y across the blob, z along the forward axis.
    Mat4 world_to_projector() const;

    // Registers the type and its scene fields (register_render_components calls it).
    static void reflect();
};

}  // namespace eng
