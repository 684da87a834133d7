/*
 * Makes audio components known by running AudioSource's own static reflect().
 */
#include "platform/audio/register_audio.h"

#include "platform/audio/audio_source.h"

namespace eng {

void register_audio_components() { AudioSource::reflect(); }

}  // namespace eng
