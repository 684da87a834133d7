/*
 * Renders tones and midi pitches into plain sample buffers and judges the result by measurement:
 * frequency by counting zero crossings, loudness by summed squares, and shape by comparing samples
 * with a reference. Each test starts from a zero-filled buffer, lets add_tone write into it at a
 * time in seconds, and uses samples_for to turn the same times into indexes. The tolerances follow
 * from the measuring method, so buffer lengths, note lengths and bounds have to be changed
 * together.
 */
#include "platform/audio/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace eng::synth;

namespace {

// Frequency from upward zero crossings over the middle of the buffer (away from the envelope
// edges).
double measured_hz(const std::vector<float>& s) {
    const size_t a = s.size() / 4, b = s.size() * 3 / 4;
    int crossings = 0;
    for (size_t i = a + 1; i < b; ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++crossings;
    // The count is whole, so it can be off by about one crossing. Over the 0.5 s window of a 1 s
    // buffer that is 2 Hz, just inside the 2.2 Hz allowed for the 220 Hz case.
    return crossings / (static_cast<double>(b - a) / k_sample_rate);
}

double energy(const std::vector<float>& s) {
    double e = 0;
    for (float v : s) e += static_cast<double>(v) * v;
    return e;
}

struct PitchCase {
    Wave wave;
    float hz;
};

class OscillatorPitch : public ::testing::TestWithParam<PitchCase> {};

}  // namespace

TEST_P(OscillatorPitch, PlaysTheRequestedFrequency) {
    std::vector<float> s(samples_for(1.0));
    // The 0.9 s gate covers the measured window, 0.25 s to 0.75 s, at full sustain.
    add_tone(s, 0, Tone{.wave = GetParam().wave, .hz = GetParam().hz, .duration = 0.9f, .sustain = 1.f});
    EXPECT_NEAR(measured_hz(s), GetParam().hz, GetParam().hz * 0.01);
}

INSTANTIATE_TEST_SUITE_P(Waves, OscillatorPitch,
                         ::testing::Values(PitchCase{Wave::Sine, 440}, PitchCase{Wave::Triangle, 220},
                                           PitchCase{Wave::Square, 880}, PitchCase{Wave::Saw, 330},
                                           PitchCase{Wave::Sine, midi_hz(60)}));

TEST(Synth, MidiNotesFollowEqualTemperament) {
    // Note 69 is the reference and 12 notes double the pitch: 81 gives 880, and 60 gives 440 *
    // 2^(-9/12) = 261.626.
    EXPECT_FLOAT_EQ(midi_hz(69), 440.f);
    EXPECT_NEAR(midi_hz(60), 261.626f, 0.01f);
    EXPECT_NEAR(midi_hz(81), 880.f, 0.01f);
}

TEST(Synth, AGlideEndsAtItsTargetPitch) {
    std::vector<float> s(samples_for(1.0));
    add_tone(s, 0, Tone{.hz = 200, .hz_end = 800, .glide = 0.2f, .duration = 0.95f, .sustain = 1.f});
    // Cut well after the 0.2 s glide, so only the settled pitch is counted.
    std::vector<float> tail(s.begin() + samples_for(0.4), s.begin() + samples_for(0.9));
    EXPECT_NEAR(measured_hz(tail), 800, 8);
}

TEST(Synth, ANoteStartsAndEndsAtZeroAndLastsGatePlusRelease) {
    std::vector<float> s(samples_for(1.0));
    const Tone t{.wave = Wave::Square, .hz = 300, .duration = 0.2f, .attack = 0.01f, .release = 0.1f};
    add_tone(s, 0.1, t);
    const size_t start = samples_for(0.1), end = samples_for(0.1 + t.length());
    EXPECT_EQ(s[start], 0.f);
    EXPECT_LT(std::abs(s[end - 1]), 1e-3);
    for (size_t i = 0; i < start; ++i) ASSERT_EQ(s[i], 0.f);
    for (size_t i = end; i < s.size(); ++i) ASSERT_EQ(s[i], 0.f);
    // Without this, a buffer left all zero would pass every check above.
    EXPECT_GT(energy(s), 1.0);
}

TEST(Synth, AWrappedNoteContinuesAtTheStartOfTheLoopAndAnUnwrappedOneIsCut) {
    const Tone t{.hz = 500, .duration = 0.3f, .release = 0.1f};
    std::vector<float> whole(samples_for(2.0));
    add_tone(whole, 0.0, t);

    std::vector<float> loop(samples_for(1.0)), cut(samples_for(1.0));
    add_tone(loop, 0.8, t, true);
    add_tone(cut, 0.8, t, false);
    // Summed squares ignore position, so moving the tail to the front must leave the energy
    // unchanged. The cut note keeps only the 0.2 s between 0.8 s and the buffer's end.
    EXPECT_NEAR(energy(loop), energy(whole), energy(whole) * 1e-6);
    EXPECT_NEAR(energy(cut), energy(std::vector<float>(whole.begin(), whole.begin() + samples_for(0.2))), 1e-3);
    EXPECT_NE(loop[10], 0.f);  // the tail rings on at the start
    EXPECT_EQ(cut[10], 0.f);
    // Sample for sample: the head from 0.8 s on, the tail from the loop's first sample.
    const size_t at = samples_for(0.8), head = loop.size() - at;
    for (size_t i = 0; i < samples_for(t.length()); ++i)
        ASSERT_EQ(loop[i < head ? at + i : i - head], whole[i]) << i;
}

TEST(Synth, ASineFollowsTheExactSineOfItsPhaseThroughALongNote) {
    // No attack, full sustain, no release: the envelope is exactly 1 until its last few
    // samples, where it falls to 0 (not compared).
    const Tone t{.hz = 440, .duration = 10.f, .attack = 0.f, .sustain = 1.f, .release = 0.f, .gain = 1.f};
    std::vector<float> s(samples_for(t.length()));
    add_tone(s, 0, t);
    double worst = 0;
    // The reference phase comes straight from the index, so a phase error building up over the
    // 4400 cycles would show.
    for (size_t i = 0; i + 64 < s.size(); ++i)
        worst = std::max(worst, std::abs(s[i] - std::sin(2.0 * M_PI * 440.0 * static_cast<double>(i) / k_sample_rate)));
    EXPECT_LT(worst, 1e-6);
}

TEST(Synth, NormaliseAndFadeKeepSilenceSilentAndBoundThePeak) {
    std::vector<float> silent(100, 0.f);
    normalise(silent, 0.9f);
    // A NaN from scaling by a zero peak would fail this too.
    for (float v : silent) ASSERT_EQ(v, 0.f);

    std::vector<float> s(samples_for(0.5));
    add_tone(s, 0, Tone{.wave = Wave::Saw, .hz = 100, .duration = 0.45f, .sustain = 1.f, .gain = 3.f});
    normalise(s, 0.8f);
    fade_edges(s, 0.01f, 0.01f);
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::abs(v));
    // The saw repeats every 10 ms, so its peak recurs between the two faded edges and survives
    // them.
    EXPECT_NEAR(peak, 0.8f, 1e-4);
    EXPECT_EQ(s.front(), 0.f);
    EXPECT_EQ(s.back(), 0.f);
}
