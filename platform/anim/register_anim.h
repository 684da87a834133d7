// Registers Animator with its scene fields and the built-in animated properties. Called once,
// from register_engine_components.
#pragma once

namespace eng {

void register_anim_components();

}  // namespace eng
