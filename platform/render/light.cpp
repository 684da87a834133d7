/*
 * Tracks live lights in creation order, so the main light is the earliest created one that is
 * active and enabled; disabling it passes the role to the next.
 */
#include "platform/render/light.h"

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/render/instance_list.h"

namespace eng {

namespace {
// Built on first call, so even a light constructed during static initialisation finds a list.
detail::InstanceList<Light>& list() {
    static detail::InstanceList<Light> l;
    return l;
}
}  // namespace

Light::Light() { list().add(this); }
Light::~Light() { list().remove(this); }

Vec3 Light::direction() const { return glm::normalize(transform().forward()); }

Light* Light::main() {
    for (Light* l : list().items())
        if (l->is_active_and_enabled()) return l;
    return nullptr;
}

void Light::reflect() {
    registry().add<Light>("Light").field("color", &Light::color).field("intensity", &Light::intensity);
}

}  // namespace eng
