#include "platform/anim/animation_system.h"

#include "platform/anim/animator.h"
#include "platform/core/scene.h"

namespace eng {

void AnimationSystem::update(Scene& scene, float dt) {
    // A snapshot: an active track may switch objects (and their animators) on or off.
    for (Animator* a : scene.find_objects_of_type<Animator>())
        if (a->is_active_and_enabled()) a->advance(dt);
}

}  // namespace eng
