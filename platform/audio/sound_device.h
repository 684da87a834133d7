// The output device under AudioEngine: buffers of 16-bit mono samples and voices that play
// them. Each platform builds its own (desktop/: a small mixer on SDL's audio device; web/:
// the browser's OpenAL over WebAudio); AudioEngine uses this alone.
//
// One thread at a time calls a device (the engine's). Names are small integers, 0 is none.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_engine.h"

namespace eng {

enum class VoiceState : uint8_t {
    Initial,  // made or rewound: play() starts it from its beginning
    Playing,
    Paused,   // held where it is: play() resumes it there
    Stopped,  // stopped or played to its end: play() starts it from its beginning
};

class SoundDevice {
public:
    // The output the engine asked for (Device or NullDevice; see choose_audio_driver), or null
    // when it cannot be opened (logged).
    static std::unique_ptr<SoundDevice> open(AudioOutput output);
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    // A buffer holds the samples from here on (the mixer keeps the vector, OpenAL a copy), so
    // the caller need not keep them. 0 if it could not be made (logged by the caller).
    uint32_t make_buffer(std::vector<int16_t> samples, int sample_rate);
    // The buffer must not be bound to a voice any more.
    void free_buffer(uint32_t buffer);

    // 0 when the device has no more voices (that voice stays silent).
    uint32_t make_voice();
    void free_voice(uint32_t voice);
    // Binds a buffer (0: none) to a voice that is not playing.
    void set_buffer(uint32_t voice, uint32_t buffer);
    void set_gain(uint32_t voice, float gain);    // 0..1
    void set_pitch(uint32_t voice, float pitch);  // playback speed
    void set_loop(uint32_t voice, bool loop);
    // From Initial or Stopped: from the beginning; from Paused: where it was; a playing voice
    // starts again from its beginning.
    void play(uint32_t voice);
    void pause(uint32_t voice);
    void stop(uint32_t voice);
    void rewind(uint32_t voice);  // to Initial, at its beginning
    VoiceState state(uint32_t voice) const;

    void set_master_gain(float gain);  // 0..1, over every voice

    struct Impl;

private:
    explicit SoundDevice(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
