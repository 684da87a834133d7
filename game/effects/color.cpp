/*
 * Caches the renderer in start, then rewrites the texture offset every frame from the game clock.
 */
#include "game/effects/color.h"

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/render/renderer.h"

namespace game {

void color::start() { txt_render = get_component<eng::Renderer>(); }

void color::update() {
    if (!txt_render) return;
    // At 20 s the offset is 10, on its way back.
    txt_render->material()->set_texture_offset("_MainTex", {eng::pingpong(eng::time().time(), 15.f), 0.f});
}

void color::reflect() {
    eng::registry().add<color>("color");
}

}  // namespace game
