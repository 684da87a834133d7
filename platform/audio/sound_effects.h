// The game's one-shot sound effects, synthesised at start-up.
#pragma once
#include <string_view>

#include "platform/audio/audio_clip.h"

namespace eng {

// Renders the named effect: "pop", "explosion", "jump", "gate", "lose", "gain", "win" or
// "click". An unknown name gives a clip with no samples.
AudioClip make_sound_effect(std::string_view name);

}  // namespace eng
