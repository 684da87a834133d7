// A small additive synthesiser for the game's built-in sounds. Every note is rendered on its
// own (its filters start fresh), with an envelope that starts and ends at zero, so clips have
// no clicks at their edges. A note may be written "wrapped" into a loop buffer: what rings past
// the end continues at the start, which makes a music loop seamless.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng::synth {

constexpr int k_sample_rate = 44100;

enum class Wave : uint8_t { Sine, Triangle, Square, Saw, Noise };

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float midi_hz(float note);

struct Tone {
    Wave wave = Wave::Sine;
    float hz = 440.f;
    float hz_end = 0.f;     // > 0: exponential glide from hz to hz_end over glide seconds
    float glide = 0.f;      // 0: over the whole note
    float duty = 0.5f;      // square wave duty cycle
    float duration = 0.2f;  // gate: attack/decay/sustain last this long, then the release
    float attack = 0.005f;  // seconds, linear rise from 0
    float decay = 0.05f;    // seconds, exponential fall toward sustain
    float sustain = 0.7f;   // level 0..1 held until the gate ends
    float release = 0.05f;  // seconds, linear fall to 0 after the gate
    float gain = 0.5f;
    float vibrato_hz = 0.f;
    float vibrato_semitones = 0.f;
    float lowpass_hz = 0.f;      // 0: no low-pass
    float lowpass_end_hz = 0.f;  // > 0: cutoff glides to this over the note
    float highpass_hz = 0.f;     // 0: no high-pass
    float noise_seed = 0.f;      // varies the noise sequence between otherwise equal notes

    float length() const { return duration + release; }
};

// Adds a tone to out starting at start_seconds. With wrap, samples past the end of out are
// added at its start instead (out is one period of a loop); without, they are dropped.
void add_tone(std::vector<float>& out, double start_seconds, const Tone& tone, bool wrap = false);

// Scales so that the largest magnitude is peak (silence stays silence).
void normalise(std::vector<float>& s, float peak);
// Linear fades over the first and last seconds; a guard for one-shot clips.
void fade_edges(std::vector<float>& s, float in_seconds, float out_seconds);
// Removes any constant offset.
void remove_dc(std::vector<float>& s);

size_t samples_for(double seconds);

}  // namespace eng::synth
