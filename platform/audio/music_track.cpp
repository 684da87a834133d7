/*
 * Builds the music loop by adding four layers of tones (drums, bass, chords, melody) into one
 * float buffer sized to eight bars. Every layer places its notes with at(), which turns a bar and
 * a sixteenth step into seconds, so tempo and length follow from the constants at the top. The
 * layer gains set only the balance between the parts, because the final normalise() rescales the
 * sum.
 */
#include "platform/audio/music_track.h"

#include <array>
#include <vector>

#include "platform/audio/synth.h"

namespace eng {

namespace {

using synth::midi_hz;
using synth::Tone;
using synth::Wave;

constexpr double k_bpm = 128;
// 60 / 128 / 4 = 0.1171875 s, so a bar of 16 steps lasts 1.875 s and the 8 bars last 15 s.
constexpr double k_step = 60.0 / k_bpm / 4;  // one sixteenth note
constexpr int k_steps_per_bar = 16;
// Also the number of entries in k_chords, k_bass_roots and melody(); the layers index all three by
// bar without a bounds check.
constexpr int k_bars = 8;

struct Note {
    int step;    // sixteenths from the start of its bar
    int length;  // sixteenths
    // Note number on the MIDI scale: 60 is middle C and 12 steps make an octave.
    int midi;
};

// Chords by bar: C G Am F | C G F G (the last bar leads back into the first).
constexpr std::array<std::array<int, 3>, k_bars> k_chords = {{
    {60, 64, 67},
    {59, 62, 67},
    {60, 64, 69},
    {60, 65, 69},
    {60, 64, 67},
    {59, 62, 67},
    {60, 65, 69},
    {59, 62, 67},
}};
// Goes bar by bar with k_chords, so changing a chord means editing both tables. The lowest note of
// a chord there is not always its root: bar 1 is 59, 62, 67 (B, D, G), while its root here is 43,
// a G.
constexpr std::array<int, k_bars> k_bass_roots = {36, 43, 45, 41, 36, 43, 41, 43};

// The melody, bar by bar. Never destroyed: the music is made on a worker thread that may
// still be running while the process exits and destroys its statics.
const std::vector<std::vector<Note>>& melody() {
    // Within a bar the notes follow one another without gaps and fill all 16 steps, except in the
    // last bar, where the final note ends at step 8 + 6 = 14 and leaves two steps of rest before
    // the loop repeats.
    static const auto& m = *new std::vector<std::vector<Note>>{
        {{0, 2, 76}, {2, 2, 79}, {4, 4, 84}, {8, 2, 79}, {10, 2, 76}, {12, 4, 79}},
        {{0, 2, 74}, {2, 2, 79}, {4, 4, 83}, {8, 2, 81}, {10, 2, 79}, {12, 4, 74}},
        {{0, 2, 72}, {2, 2, 76}, {4, 4, 81}, {8, 2, 79}, {10, 2, 76}, {12, 4, 81}},
        {{0, 2, 81}, {2, 2, 79}, {4, 2, 77}, {6, 2, 76}, {8, 4, 77}, {12, 4, 72}},
        {{0, 2, 76}, {2, 2, 79}, {4, 2, 84}, {6, 2, 86}, {8, 4, 88}, {12, 2, 86}, {14, 2, 84}},
        {{0, 4, 83}, {4, 2, 79}, {6, 2, 81}, {8, 4, 83}, {12, 4, 86}},
        {{0, 2, 84}, {2, 2, 81}, {4, 2, 77}, {6, 2, 81}, {8, 2, 79}, {10, 2, 77}, {12, 2, 76}, {14, 2, 74}},
        {{0, 4, 74}, {4, 2, 79}, {6, 2, 83}, {8, 6, 86}},
    };
    return m;
}

// Bar 7, step 13 gives (7 * 16 + 13) * 0.1171875 = about 14.65 s.
double at(int bar, double step) { return (bar * k_steps_per_bar + step) * k_step; }

void add_melody(std::vector<float>& out) {
    for (int bar = 0; bar < k_bars; ++bar)
        for (const Note& n : melody()[bar]) {
            // Held for 85% of its written length so that neighbouring notes stay distinct: a
            // two-step note gets about 0.199 s of its 0.234 s.
            const float gate = static_cast<float>(n.length * k_step * 0.85);
            synth::add_tone(out, at(bar, n.step),
                            Tone{.wave = Wave::Square,
                                 .hz = midi_hz(static_cast<float>(n.midi)),
                                 .duty = 0.25f,
                                 .duration = gate,
                                 .attack = 0.006f,
                                 .decay = 0.12f,
                                 .sustain = 0.6f,
                                 .release = 0.06f,
                                 .gain = 0.22f,
                                 .vibrato_hz = 5.5f,
                                 .vibrato_semitones = 0.1f,
                                 .lowpass_hz = 3200},
                            true);
        }
}

// Short triangle chord stabs on the offbeats, for bounce.
void add_chords(std::vector<float>& out) {
    // Beats are four steps apart, so steps 2, 6, 10 and 14 fall halfway between them; add_drums()
    // accents the hat on the same steps.
    for (int bar = 0; bar < k_bars; ++bar)
        for (int step = 2; step < k_steps_per_bar; step += 4)
            for (int n : k_chords[bar])
                synth::add_tone(out, at(bar, step),
                                Tone{.wave = Wave::Triangle,
                                     .hz = midi_hz(static_cast<float>(n)),
                                     .duration = 0.07f,
                                     .attack = 0.004f,
                                     .decay = 0.08f,
                                     .sustain = 0.5f,
                                     .release = 0.06f,
                                     .gain = 0.07f},
                                true);
}

// Eighth notes alternating root and octave.
void add_bass(std::vector<float>& out) {
    for (int bar = 0; bar < k_bars; ++bar)
        for (int eighth = 0; eighth < 8; ++eighth) {
            // Bar 0 alternates 36 and 48. Each note lasts 1.5 steps of its two-step slot, and the
            // gap keeps the line bouncing.
            const int note = k_bass_roots[bar] + (eighth % 2 ? 12 : 0);
            synth::add_tone(out, at(bar, eighth * 2),
                            Tone{.wave = Wave::Triangle,
                                 .hz = midi_hz(static_cast<float>(note)),
                                 .duration = static_cast<float>(k_step * 1.5),
                                 .attack = 0.005f,
                                 .decay = 0.1f,
                                 .sustain = 0.7f,
                                 .release = 0.04f,
                                 .gain = 0.32f,
                                 .lowpass_hz = 900},
                            true);
        }
}

void add_drums(std::vector<float>& out) {
    const Tone kick{.wave = Wave::Sine,
                    .hz = 150,
                    .hz_end = 45,
                    .glide = 0.09f,
                    .duration = 0.04f,
                    .attack = 0.002f,
                    .decay = 0.08f,
                    .sustain = 0.5f,
                    .release = 0.14f,
                    .gain = 0.55f};
    const Tone snare_noise{.wave = Wave::Noise,
                           .hz = 1,
                           .duration = 0.03f,
                           .attack = 0.001f,
                           .decay = 0.06f,
                           .sustain = 0.3f,
                           .release = 0.12f,
                           .gain = 0.22f,
                           .lowpass_hz = 7000,
                           .highpass_hz = 700};
    const Tone snare_body{.wave = Wave::Sine,
                          .hz = 200,
                          .hz_end = 160,
                          .duration = 0.02f,
                          .attack = 0.001f,
                          .decay = 0.04f,
                          .sustain = 0.3f,
                          .release = 0.06f,
                          .gain = 0.18f};
    const Tone hat{.wave = Wave::Noise,
                   .hz = 1,
                   .duration = 0.01f,
                   .attack = 0.001f,
                   .decay = 0.02f,
                   .sustain = 0.2f,
                   .release = 0.03f,
                   .gain = 0.07f,
                   .highpass_hz = 6000};

    for (int bar = 0; bar < k_bars; ++bar) {
        const bool fill = bar == k_bars - 1;
        for (int step : {0, 8, 10}) synth::add_tone(out, at(bar, step), kick, true);
        for (int step : {4, 12}) {
            Tone n = snare_noise;
            // The seed is the hit's place in the loop, so no two snare hits share one and the
            // track comes out the same on each run: bar 7, step 12 gives 124.
            n.noise_seed = static_cast<float>(bar * 16 + step);
            synth::add_tone(out, at(bar, step), n, true);
            synth::add_tone(out, at(bar, step), snare_body, true);
        }
        // Together with the snare on step 12 these make four hits in a row leading into the
        // repeat. They are softer (0.22 * 0.7 = 0.154) and leave out snare_body.
        if (fill)
            for (int step : {13, 14, 15}) {
                Tone n = snare_noise;
                n.gain *= 0.7f;
                n.noise_seed = static_cast<float>(bar * 16 + step);
                synth::add_tone(out, at(bar, step), n, true);
            }
        for (int step = 0; step < k_steps_per_bar; step += 2) {
            Tone h = hat;
            h.gain *= step % 4 == 2 ? 1.f : 0.6f;  // accent the offbeat
            h.noise_seed = static_cast<float>(bar * 16 + step);
            synth::add_tone(out, at(bar, step), h, true);
        }
    }
}

}  // namespace

AudioClip make_music_track() {
    AudioClip clip;
    clip.name = "music";
    clip.sample_rate = synth::k_sample_rate;
    clip.loops = true;
    // Exactly eight bars with no extra tail, so the repeat lands on the beat.
    clip.samples.assign(synth::samples_for(at(k_bars, 0)), 0.f);
    add_drums(clip.samples);
    add_bass(clip.samples);
    add_chords(clip.samples);
    add_melody(clip.samples);
    // Done before normalise(), since an offset would count towards the peak that sets the scale.
    synth::remove_dc(clip.samples);
    // Music sits under the effects.
    synth::normalise(clip.samples, 0.6f);
    return clip;
}

}  // namespace eng
