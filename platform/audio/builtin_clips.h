// The clips every build has: synthesised once per process, on worker threads.
#pragma once
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace eng {

// Starts synthesising the built-in clips on worker threads (the effects on one, the music,
// the longest, on another) and returns at once; later calls do nothing. The application calls
// it first thing, so the sounds are made while the window and the scene are being set up.
void prepare_builtin_clips();
// True once every built-in clip is made (never waits).
bool builtin_clips_ready();

// "pop", "explosion", "jump", "gate", "lose", "gain", "win", "click" and the loop "music".
// Waits for the synthesis if it has not finished (starting it if nobody did).
const std::vector<AudioClip>& builtin_clips();
const AudioClip* find_builtin_clip(std::string_view name);

}  // namespace eng
