// The browser's sound device: emscripten's OpenAL over WebAudio (the page suspends and resumes
// its contexts, platform/app/web/main_loop.cpp).
#include "platform/audio/sound_device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdlib>

#include "platform/core/log.h"

namespace eng {

// The context belongs to the device, so teardown goes in reverse: context first, then device.
struct SoundDevice::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
};

void choose_audio_driver(AudioOutput output) {
    if (output == AudioOutput::NullDevice) setenv("ALSOFT_DRIVERS", "null", 1);
}

std::unique_ptr<SoundDevice> SoundDevice::open(AudioOutput output) {
    auto impl = std::make_unique<Impl>();
    impl->device = alcOpenDevice(nullptr);
    if (!impl->device) {
        log_error("audio: no output device could be opened; the game runs without sound");
        return nullptr;
    }
    // The browser's OpenAL has no effect sends to turn off.
    impl->context = alcCreateContext(impl->device, nullptr);
    // The second test runs only with a context. A context that exists but cannot be made current
    // still has to be destroyed before its device is closed.
    if (!impl->context || !alcMakeContextCurrent(impl->context)) {
        log_error("audio: the output device gave no usable context; the game runs without sound");
        if (impl->context) alcDestroyContext(impl->context);
        alcCloseDevice(impl->device);
        return nullptr;
    }
    // The constructor is private, which std::make_unique cannot reach, hence the plain new.
    return std::unique_ptr<SoundDevice>(new SoundDevice(std::move(impl)));
}

SoundDevice::SoundDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SoundDevice::~SoundDevice() {
    // A context must not be current while it is destroyed, so it is detached first.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(impl_->context);
    alcCloseDevice(impl_->device);
}

uint32_t SoundDevice::make_buffer(std::vector<int16_t> samples, int sample_rate) {
    ALuint buf = 0;
    // OpenAL keeps the first error until it is read. Reading it here drops a stale one, so the
    // check below answers for these calls alone.
    alGetError();
    alGenBuffers(1, &buf);
    // The size is in bytes: 1000 samples are passed as 2000. OpenAL copies them, so the vector may
    // go when this returns.
    alBufferData(buf, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(int16_t)),
                 sample_rate);
    if (alGetError() != AL_NO_ERROR) {
        // If no name was generated buf is still 0, which alDeleteBuffers ignores.
        alDeleteBuffers(1, &buf);
        return 0;
    }
    return buf;
}

void SoundDevice::free_buffer(uint32_t buffer) {
    if (buffer) alDeleteBuffers(1, &buffer);
}

uint32_t SoundDevice::make_voice() {
    ALuint s = 0;
    alGetError();
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) return 0;  // out of sources
    // Sounds are not placed in space: no distance attenuation, no panning.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    // Relative to the listener, position zero keeps the voice at the listener wherever that is.
    alSource3f(s, AL_POSITION, 0, 0, 0);
    alSourcef(s, AL_ROLLOFF_FACTOR, 0);
    return s;
}

void SoundDevice::free_voice(uint32_t voice) {
    if (!voice) return;
    alSourceStop(voice);
    alDeleteSources(1, &voice);
}

void SoundDevice::set_buffer(uint32_t voice, uint32_t buffer) {
    // Buffer 0 detaches the current one. OpenAL refuses to delete a buffer still attached to a
    // source, so this comes before free_buffer.
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
}
void SoundDevice::set_gain(uint32_t voice, float gain) { alSourcef(voice, AL_GAIN, gain); }
void SoundDevice::set_pitch(uint32_t voice, float pitch) { alSourcef(voice, AL_PITCH, pitch); }
void SoundDevice::set_loop(uint32_t voice, bool loop) { alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE); }
void SoundDevice::play(uint32_t voice) { alSourcePlay(voice); }
void SoundDevice::pause(uint32_t voice) { alSourcePause(voice); }
void SoundDevice::stop(uint32_t voice) { alSourceStop(voice); }
void SoundDevice::rewind(uint32_t voice) { alSourceRewind(voice); }

VoiceState SoundDevice::state(uint32_t voice) const {
    // A failed query leaves the variable untouched, so a voice OpenAL does not know reads as
    // Stopped.
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    switch (state) {
        case AL_INITIAL:
            return VoiceState::Initial;
        case AL_PLAYING:
            return VoiceState::Playing;
        case AL_PAUSED:
            return VoiceState::Paused;
        default:
            return VoiceState::Stopped;
    }
}

// The listener's gain multiplies each source's own: master 0.5 over a voice at 0.4 plays at 0.2.
void SoundDevice::set_master_gain(float gain) { alListenerf(AL_GAIN, gain); }

}  // namespace eng
