/*
 * Plays voices and fading tails into one mono signal and copies it to each output channel. Control
 * calls find a voice by id under the mutex and change its state, position or target gain, and the
 * sound itself is made in mix(), which holds the same mutex. There mix_channels() works in chunks:
 * mix_mono() has render() add each playing voice and active tail, then applies the output gain,
 * the master ramp and the soft limit. A voice that is cut short hands its sound to a tail through
 * release_sound(), so its buffer can outlive free_buffer() and free_voice() until that tail slot
 * is reused.
 */
#include "platform/audio/desktop/mixer.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace eng {

namespace {

constexpr double k_ramp_seconds = 0.005;
constexpr size_t k_chunk = 256;  // frames summed at a time (on the stack)

// Linear below the knee, then a smooth bend that never reaches full scale, so a sum of loud
// voices is squeezed instead of wrapping or clipping hard. The game's clips sit below the knee.
float soft_limit(float x) {
    // The bend starts at the knee with slope 1, so there is no corner: 0.9 stays 0.9, while 1.0
    // gives 0.9 + 0.1 * tanh(1), about 0.976.
    constexpr float knee = 0.9f;
    const float a = std::fabs(x);
    if (a <= knee) return x;
    const float y = knee + (1 - knee) * std::tanh((a - knee) / (1 - knee));
    return x < 0 ? -y : y;
}

}  // namespace

// At 44100 Hz the ramp is 220.5 frames, rounded to 221. It is held to at least 1 because the ramp
// steps divide by it.
Mixer::Mixer(int output_rate)
    : rate_(output_rate), ramp_frames_(std::max(1, static_cast<int>(std::lround(output_rate * k_ramp_seconds)))) {}

// A voice id is its slot's index plus one, so 0 is never a voice. Call it with the mutex held, and
// don't keep the pointer past the lock: make_voice() may grow the vector and move the slots.
Mixer::Voice* Mixer::find(uint32_t voice) {
    if (voice == 0 || voice > voices_.size() || !voices_[voice - 1].used) return nullptr;
    return &voices_[voice - 1];
}

const Mixer::Voice* Mixer::find(uint32_t voice) const { return const_cast<Mixer*>(this)->find(voice); }

uint32_t Mixer::make_buffer(std::vector<int16_t> samples, int sample_rate) {
    if (sample_rate <= 0) return 0;
    // Made before taking the lock: the device thread never waits for it.
    auto pcm = std::make_shared<Pcm>();
    pcm->samples = std::move(samples);
    pcm->rate = sample_rate;
    std::lock_guard lock(mutex_);
    const uint32_t id = next_buffer_++;
    buffers_.emplace(id, std::move(pcm));
    return id;
}

void Mixer::free_buffer(uint32_t buffer) {
    // Voices and tails share ownership, so one still using this buffer plays on after its id is
    // gone.
    PcmRef dropped;  // freed after the lock is released
    std::lock_guard lock(mutex_);
    auto it = buffers_.find(buffer);
    if (it == buffers_.end()) return;
    dropped = std::move(it->second);
    buffers_.erase(it);
}

uint32_t Mixer::make_voice() {
    std::lock_guard lock(mutex_);
    // Freed slots are reused first, lowest index first, so an id can come back for a new voice.
    for (size_t i = 0; i < voices_.size(); ++i) {
        if (voices_[i].used) continue;
        voices_[i] = Voice{};
        voices_[i].used = true;
        return static_cast<uint32_t>(i + 1);
    }
    if (voices_.size() >= k_max_voices) return 0;
    voices_.emplace_back().used = true;
    return static_cast<uint32_t>(voices_.size());
}

void Mixer::free_voice(uint32_t voice) {
    // Declared before the lock, so destroyed after it: releasing a large buffer never keeps the
    // device thread waiting.
    PcmRef dropped[2];
    std::lock_guard lock(mutex_);
    Voice* v = find(voice);
    if (!v) return;
    dropped[0] = release_sound(*v);
    dropped[1] = std::move(v->sound.pcm);
    *v = Voice{};
}

// Call with the mutex held, and before changing the voice's buffer, position or state, since the
// tail copies them as they stand.
Mixer::PcmRef Mixer::release_sound(Voice& v) {
    PcmRef dropped;
    if (v.state == VoiceState::Playing && v.sound.pcm && v.sound.level > 0) {
        // The quietest tail gives way if every one is in use.
        Tail* t = &tails_[0];
        for (Tail& c : tails_) {
            if (!c.active) {
                t = &c;
                break;
            }
            if (c.sound.level < t->sound.level) t = &c;
        }
        dropped = std::move(t->sound.pcm);
        t->sound = v.sound;
        // The fall is scaled to the current level, so quiet and loud sounds both fade in
        // ramp_frames_: from 0.5 over 221 frames it is about 0.0023 a frame.
        t->fall = v.sound.level / static_cast<float>(ramp_frames_);
        t->active = true;
    }
    v.sound.level = 0;
    return dropped;
}

void Mixer::set_buffer(uint32_t voice, uint32_t buffer) {
    PcmRef dropped[2];
    std::lock_guard lock(mutex_);
    Voice* v = find(voice);
    if (!v) return;
    dropped[0] = release_sound(*v);
    auto it = buffers_.find(buffer);
    dropped[1] = std::move(v->sound.pcm);
    v->sound.pcm = it == buffers_.end() ? nullptr : it->second;
    v->sound.pos = 0;
    // A voice that was never played stays Initial.
    if (v->state == VoiceState::Playing || v->state == VoiceState::Paused) v->state = VoiceState::Stopped;
}

void Mixer::set_gain(uint32_t voice, float gain) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(voice)) v->gain = std::isfinite(gain) ? std::clamp(gain, 0.f, 1.f) : 0.f;
}

void Mixer::set_pitch(uint32_t voice, float pitch) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(voice)) v->sound.pitch = std::isfinite(pitch) && pitch > 0 ? pitch : 1.f;
}

void Mixer::set_loop(uint32_t voice, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(voice)) v->sound.loop = loop;
}

void Mixer::play(uint32_t voice) {
    PcmRef dropped;
    std::lock_guard lock(mutex_);
    Voice* v = find(voice);
    if (!v) return;
    dropped = release_sound(*v);
    // Only a paused voice resumes where it was; any other starts from the beginning, even one
    // already playing.
    if (v->state != VoiceState::Paused) v->sound.pos = 0;
    // Nothing to play ends at once, as it would at the end of an empty buffer.
    const bool empty = !v->sound.pcm || v->sound.pcm->samples.empty();
    v->state = empty ? VoiceState::Stopped : VoiceState::Playing;
}

void Mixer::pause(uint32_t voice) { halt(voice, VoiceState::Paused); }
void Mixer::stop(uint32_t voice) { halt(voice, VoiceState::Stopped); }
void Mixer::rewind(uint32_t voice) { halt(voice, VoiceState::Initial); }

void Mixer::halt(uint32_t voice, VoiceState to) {
    PcmRef dropped;  // freed after the lock is released
    std::lock_guard lock(mutex_);
    Voice* v = find(voice);
    // Pausing a voice that isn't playing changes nothing, whereas stop and rewind act from any
    // state.
    if (!v || (to == VoiceState::Paused && v->state != VoiceState::Playing)) return;
    dropped = release_sound(*v);
    if (to != VoiceState::Paused) v->sound.pos = 0;
    v->state = to;
}

VoiceState Mixer::state(uint32_t voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(voice);
    return v ? v->state : VoiceState::Stopped;
}

void Mixer::set_master_gain(float gain) {
    std::lock_guard lock(mutex_);
    // Only the target is set here; mix_mono() moves master_level_ toward it.
    master_gain_ = std::isfinite(gain) ? std::clamp(gain, 0.f, 1.f) : 0.f;
}

void Mixer::set_output_gain(float gain) {
    std::lock_guard lock(mutex_);
    output_gain_ = gain;
}

bool Mixer::render(Sound& s, float target, float step, float* acc, size_t frames) const {
    const int16_t* a = s.pcm->samples.data();
    const size_t n = s.pcm->samples.size();
    if (n == 0) return false;
    const double end = static_cast<double>(n);
    // Buffer frames per output frame: a 22050 Hz buffer at pitch 1 on a 44100 Hz output advances
    // 0.5, so every second frame is interpolated.
    const double advance = s.pitch * s.pcm->rate / rate_;
    for (size_t f = 0; f < frames; ++f) {
        if (s.level != target)
            s.level = s.level < target ? std::min(target, s.level + step) : std::max(target, s.level - step);
        const auto i = static_cast<size_t>(s.pos);
        const float frac = static_cast<float>(s.pos - static_cast<double>(i));
        const float s0 = a[i];
        // Past the last sample: the loop's first one, or silence.
        const float s1 = i + 1 < n ? a[i + 1] : (s.loop ? a[0] : 0.f);
        acc[f] += (s0 + (s1 - s0) * frac) * s.level;
        s.pos += advance;
        if (s.pos >= end) {
            if (!s.loop) return false;
            // The remainder keeps the fraction, so the loop stays in time, and brings pos below
            // the end even when one advance spans several loops: 10 samples at position 11.5 go to
            // 1.5.
            s.pos = std::fmod(s.pos, end);
        }
    }
    return true;
}

void Mixer::mix_mono(float* out, size_t frames) {
    std::fill(out, out + frames, 0.f);
    const float step = 1.f / static_cast<float>(ramp_frames_);
    for (Voice& v : voices_) {
        if (!v.used || v.state != VoiceState::Playing || !v.sound.pcm) continue;
        if (!render(v.sound, v.gain, step, out, frames)) {
            v.state = VoiceState::Stopped;
            v.sound.pos = 0;
            // The sound ended by itself, so no tail is needed; level 0 makes the next play rise
            // from silence.
            v.sound.level = 0;
        }
    }
    for (Tail& t : tails_) {
        if (!t.active) continue;
        // A tail lives ramp_frames at most; its buffer is let go by the game's thread.
        if (!render(t.sound, 0.f, t.fall, out, frames) || t.sound.level <= 0) t.active = false;
    }
    const float scale = output_gain_ / 32768.f;
    for (size_t f = 0; f < frames; ++f) {
        if (master_level_ != master_gain_)
            master_level_ = master_level_ < master_gain_ ? std::min(master_gain_, master_level_ + step)
                                                         : std::max(master_gain_, master_level_ - step);
        out[f] = soft_limit(out[f] * scale * master_level_);
    }
}

void Mixer::mix(float* out, size_t frames, int channels) { mix_channels(out, frames, channels); }
void Mixer::mix(int16_t* out, size_t frames, int channels) { mix_channels(out, frames, channels); }

template <typename Sample>
void Mixer::mix_channels(Sample* out, size_t frames, int channels) {
    std::lock_guard lock(mutex_);
    float mono[k_chunk];
    for (size_t done = 0; done < frames;) {
        // A request of 1024 frames is mixed as four chunks of 256, and ramps and positions carry
        // over from one to the next.
        const size_t n = std::min(k_chunk, frames - done);
        mix_mono(mono, n);
        for (size_t f = 0; f < n; ++f) {
            Sample s;
            if constexpr (std::is_same_v<Sample, float>)
                s = mono[f];
            else
                s = static_cast<int16_t>(std::lrint(mono[f] * 32767.f));
            for (int c = 0; c < channels; ++c) *out++ = s;
        }
        done += n;
    }
}

}  // namespace eng
