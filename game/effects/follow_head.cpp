/*
 * Each late_update places the object at the front ball of the chain plus an offset, then
 * optionally turns it to the camera and matches its renderers to the head's visibility. The
 * position is settled first because the facing is computed from it.
 */
#include "game/effects/follow_head.h"

#include <vector>

#include "game/effects/global_reads.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace game {

namespace {

// A head with no renderers under it counts as not drawn.
bool anything_drawn(const eng::GameObject* head) {
    std::vector<eng::Renderer*> drawn;
    head->get_components_in_children(drawn);
    for (eng::Renderer* r : drawn)
        if (r->enabled()) return true;
    return false;
}

}  // namespace

void FollowHead::late_update() {
    PathGenerator* g = effects::gameplay();
    eng::GameObject* head = g && !g->Bodies.empty() ? g->Bodies.front() : nullptr;
    // With an empty chain, position and visibility stay as last set.
    if (!head) return;
    const eng::Vec3 at = head->transform().position() + offset;
    transform().set_position(at);
    if (face_camera)
        if (eng::Camera* cam = eng::Camera::main()) {
            const eng::Vec3 to_camera = cam->transform().position() - at;
            // Normalising a zero vector gives no usable direction, so this close to the camera the
            // old rotation stays.
            if (glm::length(to_camera) > 1e-4f)
                transform().set_rotation(glm::rotation(eng::Vec3{0, 0, 1}, glm::normalize(to_camera)));
        }
    // Works both ways: a renderer disabled by other code is enabled again while the head is drawn.
    if (only_while_head_drawn) {
        const bool shown = anything_drawn(head);
        std::vector<eng::Renderer*> own;
        game_object()->get_components_in_children(own, true);
        for (eng::Renderer* r : own)
            if (r->enabled() != shown) r->set_enabled(shown);
    }
}

void FollowHead::reflect() {
    eng::registry()
        .add<FollowHead>("FollowHead")
        .field("offset", &FollowHead::offset)
        .field("face_camera", &FollowHead::face_camera)
        .field("only_while_head_drawn", &FollowHead::only_while_head_drawn);
}

}  // namespace game
