// Registers the sound components with their scene fields: AudioSource. Called once, from
// register_engine_components.
#pragma once

namespace eng {

void register_audio_components();

}  // namespace eng
