/*
 * Re-places the object each frame, in late update, at the offset measured along the main camera's
 * own right, up and forward axes; without a main camera it stays where it is.
 */
#include "game/chain/keep_before_camera.h"

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/render/camera.h"

namespace game {

void KeepBeforeCamera::late_update() {
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    const eng::Transform& c = cam->transform();
    transform().set_position(c.position() + c.right() * offset.x + c.up() * offset.y + c.forward() * offset.z);
}

void KeepBeforeCamera::reflect() {
    eng::registry().add<KeepBeforeCamera>("KeepBeforeCamera").field("offset", &KeepBeforeCamera::offset);
}

}  // namespace game
