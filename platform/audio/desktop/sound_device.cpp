// The desktop's sound device: the game's own mixer (mixer.h) fed to SDL's audio device by its
// callback. Device is the system's default output through the driver SDL picks (SDL_AUDIODRIVER
// in the environment, if set, names it); NullDevice is SDL's "dummy" driver, which runs the
// callback in real time and plays to nothing.
#include "platform/audio/sound_device.h"

#include <SDL.h>

#include <mutex>
#include <string>

#include "platform/audio/desktop/mixer.h"
#include "platform/core/log.h"

namespace eng {

namespace {

constexpr int k_rate = 44100;
constexpr int k_buffer_frames = 1024;
// A centred mono voice on two or more speakers: each gets this much of it (-4.5 dB), as OpenAL
// Soft gave it (measured through its wave writer), so the game sounds as loud as it did and
// keeps the same headroom. A mono output takes it whole.
constexpr float k_centre_gain = 0.5957f;

// SDL's audio driver is process-wide: the first device opened starts it and the last one
// closed stops it. It is named to SDL_AudioInit, so nothing in the environment changes (the
// device opens on a worker thread).
std::mutex g_driver_mutex;
int g_driver_users = 0;

bool acquire_driver(const char* name) {
    std::lock_guard lock(g_driver_mutex);
    if (g_driver_users == 0 && SDL_AudioInit(name) != 0) {
        log_error(std::string("audio: no sound driver could be started (") + SDL_GetError() + ")");
        return false;
    }
    ++g_driver_users;
    return true;
}

void release_driver() {
    std::lock_guard lock(g_driver_mutex);
    if (--g_driver_users == 0) SDL_AudioQuit();
}

}  // namespace

struct SoundDevice::Impl {
    Mixer mixer{k_rate};
    SDL_AudioDeviceID id = 0;
    bool f32 = true;  // else signed 16-bit
    int channels = 2;

    static void callback(void* user, Uint8* stream, int len) {
        auto* self = static_cast<Impl*>(user);
        if (self->f32) {
            const auto frames = static_cast<size_t>(len) / (sizeof(float) * static_cast<size_t>(self->channels));
            self->mixer.mix(reinterpret_cast<float*>(stream), frames, self->channels);
        } else {
            const auto frames = static_cast<size_t>(len) / (sizeof(int16_t) * static_cast<size_t>(self->channels));
            self->mixer.mix(reinterpret_cast<int16_t*>(stream), frames, self->channels);
        }
    }
};

// Nothing to settle: the driver is named when the device opens.
void choose_audio_driver(AudioOutput) {}

std::unique_ptr<SoundDevice> SoundDevice::open(AudioOutput output) {
    if (!acquire_driver(output == AudioOutput::NullDevice ? "dummy" : nullptr)) {
        log_error("audio: the game runs without sound");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    SDL_AudioSpec want{};
    want.freq = k_rate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = k_buffer_frames;
    want.callback = &Impl::callback;
    want.userdata = impl.get();
    SDL_AudioSpec have{};
    // The device's own format and channel count when it is one the mixer writes; anything else
    // SDL converts from float stereo.
    impl->id =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FORMAT_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (impl->id && have.format != AUDIO_F32SYS && have.format != AUDIO_S16SYS) {
        SDL_CloseAudioDevice(impl->id);
        impl->id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    }
    if (!impl->id) {
        log_error(std::string("audio: no output device could be opened (") + SDL_GetError() +
                  "); the game runs without sound");
        release_driver();
        return nullptr;
    }
    impl->f32 = have.format == AUDIO_F32SYS;
    impl->channels = have.channels;
    impl->mixer.set_output_gain(have.channels >= 2 ? k_centre_gain : 1.f);
    SDL_PauseAudioDevice(impl->id, 0);
    return std::unique_ptr<SoundDevice>(new SoundDevice(std::move(impl)));
}

SoundDevice::SoundDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SoundDevice::~SoundDevice() {
    SDL_CloseAudioDevice(impl_->id);  // waits for the callback to return
    impl_.reset();
    release_driver();
}

uint32_t SoundDevice::make_buffer(std::vector<int16_t> samples, int sample_rate) {
    return impl_->mixer.make_buffer(std::move(samples), sample_rate);
}
void SoundDevice::free_buffer(uint32_t buffer) { impl_->mixer.free_buffer(buffer); }
uint32_t SoundDevice::make_voice() { return impl_->mixer.make_voice(); }
void SoundDevice::free_voice(uint32_t voice) { impl_->mixer.free_voice(voice); }
void SoundDevice::set_buffer(uint32_t voice, uint32_t buffer) { impl_->mixer.set_buffer(voice, buffer); }
void SoundDevice::set_gain(uint32_t voice, float gain) { impl_->mixer.set_gain(voice, gain); }
void SoundDevice::set_pitch(uint32_t voice, float pitch) { impl_->mixer.set_pitch(voice, pitch); }
void SoundDevice::set_loop(uint32_t voice, bool loop) { impl_->mixer.set_loop(voice, loop); }
void SoundDevice::play(uint32_t voice) { impl_->mixer.play(voice); }
void SoundDevice::pause(uint32_t voice) { impl_->mixer.pause(voice); }
void SoundDevice::stop(uint32_t voice) { impl_->mixer.stop(voice); }
void SoundDevice::rewind(uint32_t voice) { impl_->mixer.rewind(voice); }
VoiceState SoundDevice::state(uint32_t voice) const { return impl_->mixer.state(voice); }
void SoundDevice::set_master_gain(float gain) { impl_->mixer.set_master_gain(gain); }

}  // namespace eng
