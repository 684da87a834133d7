// The desktop's own mixer: what the sound device needs and no more. Mono 16-bit buffers played
// by voices with a gain, a playback speed (linear interpolation between samples) and a loop,
// summed into one signal under a master gain and a soft limit, the same on every channel.
//
// Nothing clicks: a change of gain (a voice's or the master's) is a ramp of ramp_frames(); a
// voice that starts or resumes rises from silence over it; one that stops, pauses or starts
// again while sounding leaves a tail of what it played, fading out over the same time (its own
// position is held exactly where it was).
//
// Thread-safe: the game's thread changes voices while the device's thread calls mix(); a mutex
// between them is held for a call's length (a mix of one device buffer at most).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/audio/sound_device.h"

namespace eng {

class Mixer {
public:
    explicit Mixer(int output_rate);

    int output_rate() const { return rate_; }
    // Frames over which gains ramp and stopped voices fade (5 ms).
    int ramp_frames() const { return ramp_frames_; }
    static constexpr size_t k_max_voices = 256;

    // Same meaning as SoundDevice's calls of the same names.
    uint32_t make_buffer(std::vector<int16_t> samples, int sample_rate);
    void free_buffer(uint32_t buffer);
    uint32_t make_voice();
    void free_voice(uint32_t voice);
    void set_buffer(uint32_t voice, uint32_t buffer);
    void set_gain(uint32_t voice, float gain);
    void set_pitch(uint32_t voice, float pitch);
    void set_loop(uint32_t voice, bool loop);
    void play(uint32_t voice);
    void pause(uint32_t voice);
    void stop(uint32_t voice);
    void rewind(uint32_t voice);
    VoiceState state(uint32_t voice) const;
    void set_master_gain(float gain);
    // A fixed gain on the sum, for the output's layout (see the device); 1 unless set.
    void set_output_gain(float gain);

    // Fills frames * channels interleaved samples (every channel the same) and advances every
    // playing voice by that many frames. The float output is within [-1, 1].
    void mix(float* out, size_t frames, int channels);
    void mix(int16_t* out, size_t frames, int channels);

private:
    struct Pcm {
        std::vector<int16_t> samples;
        double rate = 0;
    };
    using PcmRef = std::shared_ptr<const Pcm>;
    // What a voice or a tail sounds: a buffer, where in it, how fast, at what level.
    struct Sound {
        PcmRef pcm;
        double pos = 0;  // in the buffer's frames
        float pitch = 1;
        bool loop = false;
        float level = 0;  // the gain actually applied now (ramps toward its target)
    };
    struct Voice {
        bool used = false;
        Sound sound;
        float gain = 1;
        VoiceState state = VoiceState::Initial;
    };
    struct Tail {
        Sound sound;
        float fall = 0;  // level lost per frame
        bool active = false;
    };

    Voice* find(uint32_t voice);
    const Voice* find(uint32_t voice) const;
    // If the voice is sounding, a tail carries on from where it is and fades; the voice itself
    // is left silent at its place. Returns a buffer the caller drops once unlocked.
    PcmRef release_sound(Voice& v);
    // Adds the sound to acc over frames, its level moving by at most step a frame toward
    // target; false once it has played to its end (not looping).
    bool render(Sound& s, float target, float step, float* acc, size_t frames) const;
    void mix_mono(float* out, size_t frames);
    // mix() for either sample type: the mono mix written to every channel.
    template <typename Sample>
    void mix_channels(Sample* out, size_t frames, int channels);
    // Pause (held where it is, only a playing voice), stop (back to the start) or rewind (back
    // to the start, not yet played): the voice falls silent, a tail fading what it played.
    void halt(uint32_t voice, VoiceState to);

    const int rate_;
    const int ramp_frames_;
    mutable std::mutex mutex_;
    std::unordered_map<uint32_t, PcmRef> buffers_;
    uint32_t next_buffer_ = 1;
    std::vector<Voice> voices_;
    std::array<Tail, 16> tails_;
    float master_gain_ = 1;
    float master_level_ = 1;
    float output_gain_ = 1;
};

}  // namespace eng
