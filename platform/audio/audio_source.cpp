/*
 * Keeps a sound's settings and borrows a voice from the AudioEngine service to play it. The voice
 * is made at the first play(), and setters push to it only while it is valid. Other calls reach it
 * through voice_engine(), so they do nothing before that play or after the engine is replaced.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/core/reflect.h"
#include "platform/core/services.h"

namespace eng {

AudioEngine* AudioSource::voice_engine() const {
    AudioEngine* e = service<AudioEngine>();
    // Voice ids start at 1 in every engine, so an old id could name another source's voice in a
    // new one; the instance number tells them apart.
    return e && voice_ && e->instance() == voice_engine_ ? e : nullptr;
}

VoiceId AudioSource::voice() {
    AudioEngine* e = service<AudioEngine>();
    if (!e) return 0;
    // A voice belongs to one engine; if the service was replaced, start over with the new one.
    if (!voice_engine()) {
        voice_ = e->create_voice();
        voice_engine_ = e->instance();
        // A new voice starts at gain 1, pitch 1 and no loop, so the stored settings must follow
        // before it plays.
        push_settings();
    }
    return voice_;
}

void AudioSource::push_settings() {
    AudioEngine* e = voice_engine();
    if (!e) return;
    e->set_gain(voice_, mute_ ? 0.f : volume_);
    e->set_pitch(voice_, pitch_);
    e->set_loop(voice_, loop_);
}

void AudioSource::play() {
    // Counts requests, including those with no engine or an unknown clip.
    ++play_count_;
    if (VoiceId v = voice()) service<AudioEngine>()->play(v, clip_);
}

void AudioSource::stop() {
    if (AudioEngine* e = voice_engine()) e->stop(voice_);
}

bool AudioSource::is_playing() const {
    AudioEngine* e = voice_engine();
    return e && e->is_playing(voice_);
}
// The voice is untouched: the new name takes effect at the next play().
void AudioSource::set_clip(std::string name) { clip_ = std::move(name); }

void AudioSource::set_mute(bool m) {
    mute_ = m;
    push_settings();
}

void AudioSource::set_volume(float v) {
    volume_ = std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : volume_;
    push_settings();
}

void AudioSource::set_pitch(float p) {
    // Stored unclamped: 5 stays 5 here while the engine plays it at 3.
    if (std::isfinite(p)) pitch_ = p;
    push_settings();
}

void AudioSource::set_loop(bool l) {
    loop_ = l;
    push_settings();
}

void AudioSource::on_enable() {
    if (play_on_awake_) play();
}

void AudioSource::on_disable() { stop(); }

void AudioSource::on_destroy() {
    if (AudioEngine* e = voice_engine()) e->destroy_voice(voice_);
    // Cleared so that a later play() makes a new voice.
    voice_ = 0;
    voice_engine_ = 0;
}

void AudioSource::reflect() {
    registry()
        .add<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip_)
        .field("volume", &AudioSource::volume_)
        .field("pitch", &AudioSource::pitch_)
        .field("loop", &AudioSource::loop_)
        .field("mute", &AudioSource::mute_)
        .field("play_on_awake", &AudioSource::play_on_awake_)
        .op("play", &AudioSource::play)
        .op("stop", &AudioSource::stop);
}

}  // namespace eng
