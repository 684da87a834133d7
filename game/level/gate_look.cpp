/*
 * Copies the enabled state of the object's own renderer to the renderers below it, at start and
 * again in each late update, so a switch made during update shows in the same frame.
 */
#include "game/level/gate_look.h"

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/render/renderer.h"

namespace game {

void GateLook::sync() {
    auto* own = get_component<eng::Renderer>();
    if (!own) return;
    const bool shown = own->enabled();
    for (eng::Transform* c : transform().children()) {
        std::vector<eng::Renderer*> parts;
        // The search begins at each child, so the gate's own renderer is only read.
        c->game_object()->get_components_in_children(parts, true);
        for (eng::Renderer* r : parts)
            if (r->enabled() != shown) r->set_enabled(shown);
    }
}

void GateLook::reflect() {
    eng::registry().add<GateLook>("GateLook");
}

}  // namespace game
