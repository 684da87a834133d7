// The clips every build has: synthesised once per process, on first use.
#pragma once
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace eng {

// "pop", "explosion", "jump", "gate", "lose", "gain", "win", "click" and the loop "music".
const std::vector<AudioClip>& builtin_clips();
const AudioClip* find_builtin_clip(std::string_view name);

}  // namespace eng
