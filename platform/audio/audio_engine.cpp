#include "platform/audio/audio_engine.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/audio/builtin_clips.h"
#include "platform/core/log.h"

namespace eng {

struct AudioEngine::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
};

AudioEngine::AudioEngine() {
    static uint64_t next_instance = 1;
    instance_ = next_instance++;
}

AudioEngine::~AudioEngine() { close(); }

bool AudioEngine::open(AudioOutput output) {
    close();
    // The built-in clips are being made on worker threads; they join the engine when ready
    // (see load_builtins), so opening never waits for them.
    prepare_builtin_clips();
    if (output == AudioOutput::Silent) return false;

    // OpenAL Soft reads its driver list once, at the first ALC call of the process.
    if (output == AudioOutput::NullDevice) setenv("ALSOFT_DRIVERS", "null", 1);
    auto dev = std::make_unique<Device>();
    dev->device = alcOpenDevice(nullptr);
    if (!dev->device) {
        log_error("audio: no output device could be opened; the game runs without sound");
        return false;
    }
    dev->context = alcCreateContext(dev->device, nullptr);
    if (!dev->context || !alcMakeContextCurrent(dev->context)) {
        log_error("audio: the output device gave no usable context; the game runs without sound");
        if (dev->context) alcDestroyContext(dev->context);
        alcCloseDevice(dev->device);
        return false;
    }
    if (const ALCchar* n = alcGetString(dev->device, ALC_DEVICE_SPECIFIER)) device_name_ = n;
    device_ = std::move(dev);

    for (auto& c : clips_) upload(*c);
    // Voices made before the device opened get their sources now.
    for (auto& [id, v] : voices_) {
        v.source = make_source();
        v.playing = false;  // what played silently does not carry over into the device
        if (!v.source) continue;
        alSourcef(v.source, AL_GAIN, v.gain);
        alSourcef(v.source, AL_PITCH, v.pitch);
        alSourcei(v.source, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
    }
    apply_listener_gain();
    return true;
}

void AudioEngine::close() {
    if (!device_) return;
    for (auto& [id, v] : voices_) {
        if (!v.source) continue;
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
        v.source = 0;
    }
    for (auto& [name, buf] : buffers_) alDeleteBuffers(1, &buf);
    buffers_.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(device_->context);
    alcCloseDevice(device_->device);
    device_.reset();
    device_name_ = "silent";
}

bool AudioEngine::has_device() const { return device_ != nullptr; }

// The built-in clips join at the first moment something needs a clip (waiting for the
// synthesis then, if it is still running), or at the first frame after they are ready. Every
// path that adds or looks up a clip comes here first, so they are always the first clips, as
// when they were loaded at open.
void AudioEngine::load_builtins() const {
    if (builtins_loaded_) return;
    builtins_loaded_ = true;
    auto* self = const_cast<AudioEngine*>(this);  // clip() is const; the engine itself is not
    for (const AudioClip& c : builtin_clips()) {
        self->clips_.push_back(std::make_unique<AudioClip>(c));
        if (device_) self->upload(*self->clips_.back());
    }
}

void AudioEngine::add_clip(AudioClip clip) {
    load_builtins();
    for (auto it = clips_.begin(); it != clips_.end(); ++it)
        if ((*it)->name == clip.name) {
            forget_clip(it->get());
            clips_.erase(it);
            break;
        }
    clips_.push_back(std::make_unique<AudioClip>(std::move(clip)));
    if (device_) upload(*clips_.back());
}

const AudioClip* AudioEngine::clip(std::string_view name) const {
    load_builtins();
    for (auto& c : clips_)
        if (c->name == name) return c.get();
    return nullptr;
}

VoiceId AudioEngine::create_voice() {
    const VoiceId id = next_id_++;
    Voice v;
    v.source = make_source();
    voices_.emplace(id, v);
    return id;
}

void AudioEngine::destroy_voice(VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    if (it->second.source) {
        alSourceStop(it->second.source);
        alDeleteSources(1, &it->second.source);
    }
    voices_.erase(it);
}

bool AudioEngine::play(VoiceId id, std::string_view clip_name) {
    Voice* v = find(id);
    if (!v) return false;
    const AudioClip* c = clip(clip_name);
    if (!c) {
        stop(id);
        return false;
    }
    v->clip = c;
    v->position = 0;
    v->playing = true;
    if (v->source) {
        alSourceStop(v->source);
        auto buf = buffers_.find(c->name);
        alSourcei(v->source, AL_BUFFER, buf == buffers_.end() ? 0 : static_cast<ALint>(buf->second));
        alSourcef(v->source, AL_GAIN, v->gain);
        alSourcef(v->source, AL_PITCH, v->pitch);
        alSourcei(v->source, AL_LOOPING, v->loop ? AL_TRUE : AL_FALSE);
        alSourceRewind(v->source);
        // While paused the voice waits; set_paused(false) starts it.
        if (!paused_) alSourcePlay(v->source);
    }
    return true;
}

void AudioEngine::stop(VoiceId id) {
    Voice* v = find(id);
    if (!v) return;
    v->playing = false;
    v->position = 0;
    if (v->source) alSourceStop(v->source);
}

bool AudioEngine::is_playing(VoiceId id) const {
    const Voice* v = find(id);
    if (!v || !v->playing) return false;
    if (!v->source || paused_) return true;
    ALint state = AL_STOPPED;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void AudioEngine::set_gain(VoiceId id, float gain) {
    Voice* v = find(id);
    if (!v) return;
    v->gain = std::isfinite(gain) ? std::clamp(gain, 0.f, 1.f) : 0.f;
    if (v->source) alSourcef(v->source, AL_GAIN, v->gain);
}

void AudioEngine::set_pitch(VoiceId id, float pitch) {
    Voice* v = find(id);
    if (!v) return;
    v->pitch = std::isfinite(pitch) ? std::clamp(pitch, k_min_pitch, k_max_pitch) : 1.f;
    if (v->source) alSourcef(v->source, AL_PITCH, v->pitch);
}

void AudioEngine::set_loop(VoiceId id, bool loop) {
    Voice* v = find(id);
    if (!v) return;
    v->loop = loop;
    if (v->source) alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioEngine::set_master_mute(bool m) {
    master_muted_ = m;
    apply_listener_gain();
}

void AudioEngine::set_master_volume(float v) {
    master_volume_ = std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 1.f;
    apply_listener_gain();
}

void AudioEngine::set_paused(bool p) {
    if (p == paused_) return;
    paused_ = p;
    for (auto& [id, v] : voices_) {
        if (!v.source || !v.playing) continue;
        if (p) {
            ALint state = AL_STOPPED;
            alGetSourcei(v.source, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING)
                alSourcePause(v.source);
            else if (state == AL_STOPPED)
                v.playing = false;  // it finished before the pause
        } else {
            alSourcePlay(v.source);  // resumes a paused source, starts one queued while paused
        }
    }
}

void AudioEngine::update(float real_dt) {
    if (!builtins_loaded_ && builtin_clips_ready()) load_builtins();
    if (paused_ || !(real_dt > 0)) return;
    for (auto& [id, v] : voices_) {
        if (!v.playing) continue;
        if (v.source) {
            ALint state = AL_STOPPED;
            alGetSourcei(v.source, AL_SOURCE_STATE, &state);
            if (state == AL_STOPPED) v.playing = false;
            continue;
        }
        const double length = v.clip ? v.clip->duration() : 0.0;
        v.position += static_cast<double>(real_dt) * v.pitch;
        if (v.position < length) continue;
        if (v.loop && length > 0)
            v.position = std::fmod(v.position, length);
        else
            v.playing = false, v.position = 0;
    }
}

AudioEngine::Voice* AudioEngine::find(VoiceId v) {
    auto it = voices_.find(v);
    return it == voices_.end() ? nullptr : &it->second;
}

const AudioEngine::Voice* AudioEngine::find(VoiceId v) const {
    auto it = voices_.find(v);
    return it == voices_.end() ? nullptr : &it->second;
}

void AudioEngine::apply_listener_gain() {
    if (device_) alListenerf(AL_GAIN, master_muted_ ? 0.f : master_volume_);
}

void AudioEngine::forget_clip(const AudioClip* c) {
    for (auto& [id, v] : voices_) {
        if (v.clip != c) continue;
        stop(id);
        v.clip = nullptr;
        if (v.source) alSourcei(v.source, AL_BUFFER, 0);
    }
    if (auto it = buffers_.find(c->name); it != buffers_.end()) {
        alDeleteBuffers(1, &it->second);
        buffers_.erase(it);
    }
}

void AudioEngine::upload(const AudioClip& c) {
    std::vector<int16_t> pcm(c.samples.size());
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(c.samples[i], -1.f, 1.f) * 32767.f));
    ALuint buf = 0;
    alGenBuffers(1, &buf);
    alBufferData(buf, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), c.sample_rate);
    if (alGetError() != AL_NO_ERROR) {
        log_error("audio: could not load the clip '" + c.name + "'");
        alDeleteBuffers(1, &buf);
        return;
    }
    buffers_[c.name] = buf;
}

uint32_t AudioEngine::make_source() {
    if (!device_) return 0;
    ALuint s = 0;
    alGetError();
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) return 0;  // out of sources: this voice stays silent
    // Sounds are not placed in space: no distance attenuation, no panning.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s, AL_POSITION, 0, 0, 0);
    alSourcef(s, AL_ROLLOFF_FACTOR, 0);
    return s;
}

}  // namespace eng
