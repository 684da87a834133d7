/*
 * Synthesises the one-shot effects. make_sound_effect() looks a name up in a table and runs the
 * matching function, which sizes a zeroed buffer, mixes tones into it at start times in seconds,
 * and ends with finish(). Because finish() rescales the mix, tone gains matter only relative to
 * one another within an effect and may add up past 1 on the way. When changing a tone, keep its
 * start plus duration plus release within the seconds given to buffer().
 */
#include "platform/audio/sound_effects.h"

#include <functional>
#include <utility>

#include "platform/audio/synth.h"

namespace eng {

namespace {

using synth::midi_hz;
using synth::Tone;
using synth::Wave;

// A one-shot buffer long enough for its notes plus a short silent tail.
std::vector<float> buffer(double seconds) { return std::vector<float>(synth::samples_for(seconds + 0.02)); }

// Levels: every effect is normalised to its own peak (below full scale, so two effects at
// once plus the music rarely reach it) and gets a short edge fade as a guard against clicks.
void finish(std::vector<float>& s, float peak) {
    // The order matters: an offset would distort the peak that normalise() works from, and
    // removing it can leave the ends of the signal away from zero, which the fade then brings
    // down.
    synth::remove_dc(s);
    synth::normalise(s, peak);
    synth::fade_edges(s, 0.002f, 0.004f);
}

// Picking a ball up: a round, rising bubble "bloop".
std::vector<float> pop() {
    auto s = buffer(0.16);
    Tone body{.wave = Wave::Sine,
              .hz = 420,
              .hz_end = 1100,
              .glide = 0.07f,
              .duration = 0.04f,
              .attack = 0.002f,
              .decay = 0.05f,
              .sustain = 0.5f,
              .release = 0.1f,
              .gain = 0.8f};
    synth::add_tone(s, 0, body);
    // Copied so that the glide, attack and decay stay in step with the body. An octave up, it
    // sweeps from 840 to 2200 Hz, and its duration and release end at 0.1 s against the body's
    // 0.14 s, so the brightness goes first.
    Tone overtone = body;
    overtone.wave = Wave::Triangle;
    overtone.hz *= 2;
    overtone.hz_end *= 2;
    overtone.gain = 0.15f;
    overtone.release = 0.06f;
    synth::add_tone(s, 0, overtone);
    finish(s, 0.7f);
    return s;
}

// A ball burnt off the chain: a low thump under a noise burst whose brightness falls away.
std::vector<float> explosion() {
    auto s = buffer(0.75);
    synth::add_tone(s, 0,
                    Tone{.wave = Wave::Noise,
                         .hz = 1,
                         .duration = 0.08f,
                         .attack = 0.002f,
                         .decay = 0.25f,
                         .sustain = 0.35f,
                         .release = 0.6f,
                         .gain = 0.9f,
                         .lowpass_hz = 4200,
                         .lowpass_end_hz = 180});
    // Sinks from 130 to 38 Hz over 0.3 s, nearly all of the 0.35 s that its duration and release
    // take, so the thump keeps falling as it dies away.
    synth::add_tone(s, 0,
                    Tone{.wave = Wave::Sine,
                         .hz = 130,
                         .hz_end = 38,
                         .glide = 0.3f,
                         .duration = 0.05f,
                         .attack = 0.002f,
                         .decay = 0.12f,
                         .sustain = 0.4f,
                         .release = 0.3f,
                         .gain = 0.9f});
    // The highest peak among the effects; the lowest is 0.45, in gain().
    finish(s, 0.9f);
    return s;
}

// Take-off: a soft square-wave "boing" sweeping up.
std::vector<float> jump() {
    auto s = buffer(0.3);
    // The pitch triples from 260 to 780 Hz in 0.18 s, longer than the 0.12 s duration, so it is
    // still climbing when the release begins.
    synth::add_tone(s, 0,
                    Tone{.wave = Wave::Square,
                         .hz = 260,
                         .hz_end = 780,
                         .glide = 0.18f,
                         .duty = 0.3f,
                         .duration = 0.12f,
                         .attack = 0.004f,
                         .decay = 0.1f,
                         .sustain = 0.6f,
                         .release = 0.14f,
                         .gain = 0.5f,
                         .vibrato_hz = 18,
                         .vibrato_semitones = 0.3f,
                         .lowpass_hz = 2600});
    finish(s, 0.6f);
    return s;
}

// A gate opening: a short whoosh under a bright rising chime (C6, E6, G6).
std::vector<float> gate() {
    auto s = buffer(0.75);
    // The slow 0.08 s attack and a low-pass opening from 900 to 3500 Hz make the noise swell
    // instead of strike.
    synth::add_tone(s, 0,
                    Tone{.wave = Wave::Noise,
                         .hz = 1,
                         .duration = 0.18f,
                         .attack = 0.08f,
                         .decay = 0.2f,
                         .sustain = 0.6f,
                         .release = 0.2f,
                         .gain = 0.25f,
                         .lowpass_hz = 900,
                         .lowpass_end_hz = 3500,
                         .highpass_hz = 250});
    const float notes[] = {84, 88, 91};
    for (int i = 0; i < 3; ++i) {
        Tone bell{.wave = Wave::Sine,
                  .hz = midi_hz(notes[i]),
                  .duration = 0.02f,
                  .attack = 0.002f,
                  .decay = 0.3f,
                  .sustain = 0.3f,
                  .release = 0.4f,
                  .gain = 0.5f};
        // The notes start at 0, 0.07 and 0.14 s and ring on over each other as a chord. This call
        // must come before the edits below, which reuse bell for the partial.
        synth::add_tone(s, 0.07 * i, bell);
        bell.hz *= 2.76f;  // the inharmonic partial that makes a sine sound like a bell
        bell.gain = 0.12f;
        // The partial ends sooner than its note, 0.17 s against 0.42 s after the start, as high
        // partials of a struck bell do.
        bell.release = 0.15f;
        synth::add_tone(s, 0.07 * i, bell);
    }
    finish(s, 0.75f);
    return s;
}

// Run lost: three falling "wah" notes, the last one sagging and wobbling.
std::vector<float> lose() {
    auto s = buffer(1.35);
    const float notes[] = {67, 66, 65};
    // Duration and release take 0.21 s of the 0.22 s spacing, so the notes stay separate.
    for (int i = 0; i < 3; ++i)
        synth::add_tone(s, 0.22 * i,
                        Tone{.wave = Wave::Square,
                             .hz = midi_hz(notes[i]),
                             .duty = 0.4f,
                             .duration = 0.16f,
                             .attack = 0.01f,
                             .decay = 0.1f,
                             .sustain = 0.7f,
                             .release = 0.05f,
                             .gain = 0.45f,
                             .lowpass_hz = 1600});
    // Starts at 3 * 0.22 = 0.66 s, the next place in the same rhythm, a semitone below the loop's
    // last note (65 to 64). It then slides six semitones down to 58. Duration and release end it
    // at 1.31 s, just inside the 1.35 s buffer.
    synth::add_tone(s, 0.66,
                    Tone{.wave = Wave::Square,
                         .hz = midi_hz(64),
                         .hz_end = midi_hz(58),
                         .glide = 0.6f,
                         .duty = 0.4f,
                         .duration = 0.45f,
                         .attack = 0.01f,
                         .decay = 0.3f,
                         .sustain = 0.8f,
                         .release = 0.2f,
                         .gain = 0.45f,
                         .vibrato_hz = 6,
                         .vibrato_semitones = 0.35f,
                         .lowpass_hz = 1600,
                         .lowpass_end_hz = 700});
    finish(s, 0.55f);
    return s;
}

// Reward counting: a short two-step coin blip (B5 then E6); it repeats quickly, so it is brief.
std::vector<float> gain() {
    auto s = buffer(0.16);
    // Duration and release add up to 0.04 s, exactly where the second note starts, so the two meet
    // without overlapping. A sustain of 1 keeps the level flat.
    synth::add_tone(s, 0,
                    Tone{.wave = Wave::Square,
                         .hz = midi_hz(83),
                         .duty = 0.5f,
                         .duration = 0.035f,
                         .attack = 0.002f,
                         .sustain = 1.f,
                         .release = 0.005f,
                         .gain = 0.35f,
                         .lowpass_hz = 5000});
    synth::add_tone(s, 0.04,
                    Tone{.wave = Wave::Square,
                         .hz = midi_hz(88),
                         .duty = 0.5f,
                         .duration = 0.03f,
                         .attack = 0.002f,
                         .decay = 0.06f,
                         .sustain = 0.5f,
                         .release = 0.08f,
                         .gain = 0.35f,
                         .lowpass_hz = 5000});
    finish(s, 0.45f);
    return s;
}

// Level won: a quick rising arpeggio into a held major chord.
std::vector<float> win() {
    auto s = buffer(1.5);
    const float run[] = {72, 76, 79, 84};
    // The notes start 0.1 s apart and last 0.13 s with their release, so neighbours overlap by
    // 0.03 s and the run sounds joined.
    for (int i = 0; i < 4; ++i)
        synth::add_tone(s, 0.1 * i,
                        Tone{.wave = Wave::Square,
                             .hz = midi_hz(run[i]),
                             .duty = 0.25f,
                             .duration = 0.08f,
                             .attack = 0.003f,
                             .decay = 0.05f,
                             .sustain = 0.7f,
                             .release = 0.05f,
                             .gain = 0.35f,
                             .lowpass_hz = 3500});
    // The run's four notes again, now together. Four gains of 0.3 plus 0.35 for the bass below
    // could reach 1.55 before finish() brings the peak to 0.8.
    const float chord[] = {72, 76, 79, 84};
    for (float n : chord)
        synth::add_tone(s, 0.42,
                        Tone{.wave = Wave::Triangle,
                             .hz = midi_hz(n),
                             .duration = 0.6f,
                             .attack = 0.01f,
                             .decay = 0.4f,
                             .sustain = 0.55f,
                             .release = 0.45f,
                             .gain = 0.3f,
                             .vibrato_hz = 5.5f,
                             .vibrato_semitones = 0.08f});
    synth::add_tone(s, 0.42,
                    Tone{.wave = Wave::Sine,
                         .hz = midi_hz(48),
                         .duration = 0.6f,
                         .attack = 0.01f,
                         .decay = 0.4f,
                         .sustain = 0.6f,
                         .release = 0.45f,
                         .gain = 0.35f});
    finish(s, 0.8f);
    return s;
}

// UI press: a short soft tick.
std::vector<float> click() {
    auto s = buffer(0.05);
    synth::add_tone(s, 0,
                    Tone{.wave = Wave::Sine,
                         .hz = 1800,
                         .hz_end = 1200,
                         .duration = 0.004f,
                         .attack = 0.001f,
                         .decay = 0.01f,
                         .sustain = 0.2f,
                         .release = 0.025f,
                         .gain = 0.6f});
    // This burst is over after 0.013 s and gives the tick its sharp edge; the sine lasts until
    // 0.029 s.
    synth::add_tone(s, 0,
                    Tone{.wave = Wave::Noise,
                         .hz = 1,
                         .duration = 0.003f,
                         .attack = 0.0005f,
                         .sustain = 1.f,
                         .release = 0.01f,
                         .gain = 0.25f,
                         .lowpass_hz = 6000,
                         .highpass_hz = 1500});
    finish(s, 0.5f);
    return s;
}

}  // namespace

AudioClip make_sound_effect(std::string_view name) {
    // The names must match those in k_builtin_clip_names, or the clip comes out empty. Views and
    // function pointers need no destruction, so a worker still running at process exit can read
    // the table.
    static const std::pair<std::string_view, std::vector<float> (*)()> k_effects[] = {
        {"pop", pop},   {"explosion", explosion}, {"jump", jump}, {"gate", gate},
        {"lose", lose}, {"gain", gain},           {"win", win},   {"click", click},
    };
    AudioClip clip;
    clip.name = std::string(name);
    clip.sample_rate = synth::k_sample_rate;
    // An unlisted name, "music" included, matches nothing and gives a clip with that name and no
    // samples.
    for (auto& [n, make] : k_effects)
        if (n == name) clip.samples = make();
    return clip;
}

}  // namespace eng
