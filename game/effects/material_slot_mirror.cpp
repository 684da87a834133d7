/*
 * Copies the colour of one source slot onto this renderer's own material, at start and again in
 * every late_update. Whenever a renderer or the slot's material is absent, copy leaves the colour
 * as it was.
 */
#include "game/effects/material_slot_mirror.h"

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/render/renderer.h"

namespace game {

void MaterialSlotMirror::start() { copy(); }

void MaterialSlotMirror::late_update() { copy(); }

void MaterialSlotMirror::copy() {
    // A source on its way out leaves its last colour showing.
    if (!source || source->pending_destroy()) return;
    auto* from = source->get_component<eng::Renderer>();
    auto* to = get_component<eng::Renderer>();
    // Mirroring a renderer onto itself would recolour its own slot.
    if (!from || !to || from == to) return;
    const eng::Material* m = from->drawn_material(slot);
    if (!m) return;
    // Only a real change touches the own copy, so an idle mirror costs a compare.
    const eng::Material* mine = to->drawn_material(0);
    if (mine && mine->color() == m->color()) return;
    to->material()->set_color(m->color());
}

void MaterialSlotMirror::reflect() {
    eng::registry()
        .add<MaterialSlotMirror>("MaterialSlotMirror")
        .field("source", &MaterialSlotMirror::source)
        .field("slot", &MaterialSlotMirror::slot);
}

}  // namespace game
