// Scene-wide look: ambient light and distance fog. The scene file's top-level section
// "render_settings" fills it at each load:
//
//   "render_settings": { "ambient_color": "#8899aa", "fog": true, "fog_color": [0.9, 0.95, 1],
//                        "fog_start": 40, "fog_end": 160 }
//
// The sky is drawn as a gradient from the main camera's background colour (top of the view)
// down to the fog colour at the horizon, so far geometry fades into the sky.
#pragma once
#include "platform/core/reflect.h"

namespace eng {

struct RenderSettings {
    Color ambient_color{0.52f, 0.56f, 0.64f, 1.f};
    bool fog = true;
    Color fog_color{0.93f, 0.95f, 0.98f, 1.f};
    float fog_start = 40.f;
    float fog_end = 160.f;

    // Missing keys keep their defaults; a value of the wrong kind or fog_end not beyond
    // fog_start is a FieldError. Unknown keys are errors too (they are usually typos).
    static RenderSettings from_json(const Json& j);
};

// The settings in use; the scene loader replaces them at each load.
RenderSettings& render_settings();

}  // namespace eng
