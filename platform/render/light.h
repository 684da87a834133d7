// The directional light: it shines along its object's forward axis.
//
// Scene fields: "color", "intensity".
#pragma once
#include <vector>

#include "platform/core/component.h"

namespace eng {

class Light : public Component {
public:
    Light();
    ~Light() override;

    Color color{1.f, 0.97f, 0.92f, 1.f};
    float intensity = 1.f;

    // World direction the light travels.
    Vec3 direction() const;
    // The first enabled light on an active object, or nullptr (the scene is then lit from
    // a default direction).
    static Light* main();
    // Registers the type and its scene fields (register_render_components calls it).
    static void reflect();
};

}  // namespace eng
