/*
 * Fills the property table, which must happen before a clip is parsed, and registers Animator.
 */
#include "platform/anim/register_anim.h"

#include "platform/anim/animated_property.h"
#include "platform/anim/animator.h"

namespace eng {

void register_anim_components() {
    register_transform_properties();
    Animator::reflect();
}

}  // namespace eng
