#include "platform/audio/audio_engine.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/builtin_clips.h"
#include "platform/audio/pcm16.h"
#include "platform/audio/sound_device.h"
#include "platform/core/log.h"

namespace eng {

AudioEngine::AudioEngine() {
    static uint64_t next_instance = 1;
    instance_ = next_instance++;
    // The built-in clips are known by name from the start; their content arrives when made.
    for (int i = 0; i < static_cast<int>(k_builtin_clip_names.size()); ++i) {
        auto s = std::make_unique<ClipSlot>();
        s->name = std::string(k_builtin_clip_names[static_cast<size_t>(i)]);
        s->builtin = i;
        clips_.push_back(std::move(s));
    }
}

AudioEngine::~AudioEngine() { close(); }

bool AudioEngine::open(AudioOutput output) {
    close();
    // The built-in clips are made on worker threads; opening never waits for them.
    prepare_builtin_clips();
    if (output == AudioOutput::Silent) return false;

    device_ = SoundDevice::open(output);
    if (!device_) return false;

    // Voices made before the device opened get their sources now; clips go to the device
    // when first played.
    for (auto& [id, v] : voices_) {
        v.source = make_source();
        v.playing = false;  // what played silently does not carry over into the device
        v.waiting = false;
        if (!v.source) continue;
        device_->set_gain(v.source, v.gain);
        device_->set_pitch(v.source, v.pitch);
        device_->set_loop(v.source, v.loop);
    }
    apply_listener_gain();
    return true;
}

void AudioEngine::close() {
    if (!device_) return;
    for (auto& [id, v] : voices_) {
        device_->free_voice(v.source);
        v.source = 0;
    }
    for (auto& c : clips_) {
        device_->free_buffer(c->buffer);
        c->buffer = 0;
        c->upload_failed = false;
    }
    device_.reset();
}

bool AudioEngine::has_device() const { return device_ != nullptr; }

AudioEngine::ClipSlot* AudioEngine::find_slot(std::string_view name) const {
    for (auto& c : clips_)
        if (c->name == name) return c.get();
    return nullptr;
}

const AudioClip* AudioEngine::made(ClipSlot& s) {
    if (!s.data && s.builtin >= 0) s.data = builtin_clip_if_made(s.builtin);
    return s.data;
}

void AudioEngine::add_clip(AudioClip clip) {
    ClipSlot* s = find_slot(clip.name);
    if (s) {
        forget_clip(*s);
    } else {
        clips_.push_back(std::make_unique<ClipSlot>());
        s = clips_.back().get();
        s->name = clip.name;
    }
    s->owned = std::make_unique<AudioClip>(std::move(clip));
    s->data = s->owned.get();
    s->builtin = -1;
}

const AudioClip* AudioEngine::clip(std::string_view name) const {
    ClipSlot* s = find_slot(name);
    if (!s) return nullptr;
    if (!made(*s)) s->data = wait_builtin_clip(s->builtin);
    return s->data;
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
    if (it->second.source) device_->free_voice(it->second.source);
    voices_.erase(it);
}

bool AudioEngine::play(VoiceId id, std::string_view clip_name) {
    Voice* v = find(id);
    if (!v) return false;
    ClipSlot* s = find_slot(clip_name);
    if (!s) {
        stop(id);
        return false;
    }
    v->slot = s;
    v->position = 0;
    v->playing = true;
    // An effect still being made is waited for (a few milliseconds, and only in the first
    // moments of the process), so a one-shot sounds when asked and ends on time; the music is
    // not, and starts as soon as it is made.
    if (!made(*s) && builtin_clip_is_quick(s->builtin)) s->data = wait_builtin_clip(s->builtin);
    if (s->data) {
        start(*v);
    } else {
        v->waiting = true;  // update() starts it once the clip is made
        if (v->source) {
            device_->stop(v->source);
            device_->set_buffer(v->source, 0);  // lets the clip it played be replaced meanwhile
        }
    }
    return true;
}

void AudioEngine::start(Voice& v) {
    v.waiting = false;
    v.position = 0;
    if (v.source) {
        device_->stop(v.source);
        device_->set_buffer(v.source, buffer_for(*v.slot));
        device_->set_gain(v.source, v.gain);
        device_->set_pitch(v.source, v.pitch);
        device_->set_loop(v.source, v.loop);
        device_->rewind(v.source);
        // While paused the voice waits; set_paused(false) starts it.
        if (!paused_) device_->play(v.source);
    }
}

void AudioEngine::stop(VoiceId id) {
    Voice* v = find(id);
    if (!v) return;
    v->playing = false;
    v->waiting = false;
    v->position = 0;
    if (v->source) device_->stop(v->source);
}

bool AudioEngine::is_playing(VoiceId id) const {
    const Voice* v = find(id);
    if (!v || !v->playing) return false;
    if (!v->source || paused_ || v->waiting) return true;
    return device_->state(v->source) == VoiceState::Playing;
}

void AudioEngine::set_gain(VoiceId id, float gain) {
    Voice* v = find(id);
    if (!v) return;
    v->gain = std::isfinite(gain) ? std::clamp(gain, 0.f, 1.f) : 0.f;
    if (v->source) device_->set_gain(v->source, v->gain);
}

void AudioEngine::set_pitch(VoiceId id, float pitch) {
    Voice* v = find(id);
    if (!v) return;
    v->pitch = std::isfinite(pitch) ? std::clamp(pitch, k_min_pitch, k_max_pitch) : 1.f;
    if (v->source) device_->set_pitch(v->source, v->pitch);
}

void AudioEngine::set_loop(VoiceId id, bool loop) {
    Voice* v = find(id);
    if (!v) return;
    v->loop = loop;
    if (v->source) device_->set_loop(v->source, loop);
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
        if (!v.source || !v.playing || v.waiting) continue;
        if (p) {
            const VoiceState state = device_->state(v.source);
            if (state == VoiceState::Playing)
                device_->pause(v.source);
            else if (state == VoiceState::Stopped)
                v.playing = false;  // it finished before the pause
        } else {
            device_->play(v.source);  // resumes a paused voice, starts one queued while paused
        }
    }
}

void AudioEngine::update(float real_dt) {
    // Voices waiting for a clip still being made start as soon as it is (held if paused).
    for (auto& [id, v] : voices_)
        if (v.waiting && made(*v.slot)) start(v);
    if (paused_ || !(real_dt > 0)) return;
    for (auto& [id, v] : voices_) {
        if (!v.playing || v.waiting) continue;
        if (v.source) {
            if (device_->state(v.source) == VoiceState::Stopped) v.playing = false;
            continue;
        }
        const double length = v.slot && v.slot->data ? v.slot->data->duration() : 0.0;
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
    if (device_) device_->set_master_gain(master_muted_ ? 0.f : master_volume_);
}

void AudioEngine::forget_clip(ClipSlot& s) {
    for (auto& [id, v] : voices_) {
        if (v.slot != &s) continue;
        stop(id);
        v.slot = nullptr;
        if (v.source) device_->set_buffer(v.source, 0);
    }
    if (s.buffer) device_->free_buffer(s.buffer);
    s.buffer = 0;
    s.upload_failed = false;
}

uint32_t AudioEngine::buffer_for(ClipSlot& s) {
    if (s.buffer || s.upload_failed || !device_ || !s.data) return s.buffer;
    const AudioClip& c = *s.data;
    // A built-in clip's samples come converted from their worker and are kept by the device
    // alone from here on (moved into it); an added one is converted here.
    std::vector<int16_t> pcm = s.builtin >= 0 ? take_builtin_pcm(s.builtin) : to_pcm16(c.samples);
    const uint32_t buf = device_->make_buffer(std::move(pcm), c.sample_rate);
    if (!buf) {
        log_error("audio: could not load the clip '" + c.name + "'");
        s.upload_failed = true;
        return 0;
    }
    s.buffer = buf;
    return buf;
}

uint32_t AudioEngine::make_source() {
    // 0 when the device has no more voices: this voice stays silent.
    return device_ ? device_->make_voice() : 0;
}

}  // namespace eng
