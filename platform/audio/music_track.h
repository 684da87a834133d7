// The looping background music: a cheerful 15 s loop (8 bars at 128 beats a minute) of a
// square-wave melody over offbeat chords, a bouncing bass and a drum kit.
#pragma once
#include "platform/audio/audio_clip.h"

namespace eng {

AudioClip make_music_track();

}  // namespace eng
