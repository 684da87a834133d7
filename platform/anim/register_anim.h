// Registers Animator with its scene fields and the built-in animated properties.
#pragma once

namespace eng {

void register_anim_components();

}  // namespace eng
