// The desktop mixer, mixed straight into buffers (no sound card, no device thread).
#include "platform/audio/desktop/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

using namespace eng;

namespace {

constexpr int k_rate = 44100;

std::vector<int16_t> constant(size_t n, int16_t value) { return std::vector<int16_t>(n, value); }

struct Played {
    uint32_t buffer, voice;
};

Played voice_with(Mixer& m, const std::vector<int16_t>& pcm, int rate = k_rate) {
    const uint32_t b = m.make_buffer(pcm, rate);
    const uint32_t v = m.make_voice();
    m.set_buffer(v, b);
    return {b, v};
}

std::vector<float> mix(Mixer& m, size_t frames) {
    std::vector<float> out(frames);
    m.mix(out.data(), frames, 1);
    return out;
}

float max_step(const std::vector<float>& s) {
    float worst = 0;
    for (size_t i = 1; i < s.size(); ++i) worst = std::max(worst, std::fabs(s[i] - s[i - 1]));
    return worst;
}

}  // namespace

// A one-shot ends when its buffer is used up: after count / (pitch * rate ratio) frames.
TEST(Mixer, AOneShotEndsAfterItsLengthOverItsSpeed) {
    Mixer m{k_rate};
    struct Case {
        float pitch;
        int rate;
        size_t expected_frames;
    };
    for (const Case c :
         {Case{1.f, k_rate, 4410}, Case{2.f, k_rate, 2205}, Case{0.5f, k_rate, 8820}, Case{1.f, k_rate / 2, 8820}}) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << ", buffer at " << c.rate << " Hz");
        const uint32_t v = voice_with(m, constant(4410, 16000), c.rate).voice;
        m.set_pitch(v, c.pitch);
        m.play(v);
        const std::vector<float> out = mix(m, c.expected_frames - 1);
        EXPECT_EQ(m.state(v), VoiceState::Playing) << "still playing one frame before its end";
        EXPECT_GT(out.back(), 0.4f);
        const std::vector<float> after = mix(m, 64);
        EXPECT_EQ(m.state(v), VoiceState::Stopped);
        EXPECT_GT(after[0], 0.f) << "its last frame";
        for (size_t i = 1; i < after.size(); ++i) ASSERT_EQ(after[i], 0.f) << "frame " << i << " after its end";
        m.free_voice(v);
    }
}

// One period of a sine (starting off zero, so its last sample leads back to a non-zero first), looped at a speed that
// never lands on a sample: the output is the continuous sine, across every wrap (no gap, no step, no phase jump).
TEST(Mixer, ALoopWrapsWithoutAGapOrAStep) {
    Mixer m{k_rate};
    struct Case {
        float pitch;
        int rate;
    };
    for (const Case c : {Case{1.37f, k_rate}, Case{0.61f, k_rate / 2}}) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << ", buffer at " << c.rate << " Hz");
        constexpr size_t period = 441;
        constexpr double amplitude = 16000;
        std::vector<int16_t> pcm(period);
        for (size_t i = 0; i < period; ++i)
            pcm[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * std::numbers::pi * i / period + 1.0)));
        const uint32_t v = voice_with(m, pcm, c.rate).voice;
        m.set_loop(v, true);
        m.set_pitch(v, c.pitch);
        m.play(v);
        const std::vector<float> out = mix(m, k_rate);  // about a hundred wraps
        EXPECT_EQ(m.state(v), VoiceState::Playing);
        const double per_frame = c.pitch * c.rate / k_rate;  // buffer frames per output frame
        double worst = 0;
        for (size_t f = static_cast<size_t>(m.ramp_frames()); f < out.size(); ++f) {
            const double want = amplitude / 32768 * std::sin(2 * std::numbers::pi * f * per_frame / period + 1.0);
            worst = std::max(worst, std::fabs(out[f] - want));
        }
        EXPECT_LT(worst, 1e-3);
        m.free_voice(v);
    }
}

// Every change of what is heard (gain, master gain, start, stop, pause, a restart while
// sounding) moves the output by at most one ramp step per frame, and is done within the ramp.
TEST(Mixer, ChangesRampInsteadOfJumping) {
    constexpr float level = 16000.f / 32768;
    struct Case {
        const char* what;
        float before_gain;
        std::function<void(Mixer&, Played)> change;
        float after;  // the output once the ramp is over
    };
    const Case cases[] = {
        {"gain to 0", 1, [](Mixer& m, Played p) { m.set_gain(p.voice, 0); }, 0},
        {"gain to 1", 0.2f, [](Mixer& m, Played p) { m.set_gain(p.voice, 1); }, level},
        {"master gain to 0.25", 1, [](Mixer& m, Played) { m.set_master_gain(0.25f); }, level / 4},
        {"stop", 1, [](Mixer& m, Played p) { m.stop(p.voice); }, 0},
        {"pause", 1, [](Mixer& m, Played p) { m.pause(p.voice); }, 0},
        {"played again while playing", 1, [](Mixer& m, Played p) { m.play(p.voice); }, level},
        {"rewound", 1, [](Mixer& m, Played p) { m.rewind(p.voice); }, 0},
        {"freed with its buffer", 1,
         [](Mixer& m, Played p) {
             m.set_buffer(p.voice, 0);
             m.free_buffer(p.buffer);
             m.free_voice(p.voice);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mixer m{k_rate};
        const auto [b, v] = voice_with(m, constant(k_rate, 16000));
        m.set_gain(v, c.before_gain);
        m.play(v);
        std::vector<float> out = mix(m, 1000);  // starts from silence: a ramp too
        EXPECT_FLOAT_EQ(out.back(), level * c.before_gain);
        c.change(m, {b, v});
        const std::vector<float> rest = mix(m, 1000);
        out.insert(out.end(), rest.begin(), rest.end());
        const float bound = level / static_cast<float>(m.ramp_frames()) * 1.01f;
        EXPECT_LE(max_step(out), bound);
        EXPECT_NEAR(rest[static_cast<size_t>(m.ramp_frames()) + 1], c.after, 1e-6);
        EXPECT_NEAR(rest.back(), c.after, 1e-6);
    }
}

// A pause holds the voice on its sample: once resumed (and ramped back in) it plays on from
// exactly there.
TEST(Mixer, PauseHoldsAndResumeContinuesFromTheSameSample) {
    Mixer m{k_rate};
    std::vector<int16_t> pcm(20000);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>(i);
    const uint32_t v = voice_with(m, pcm).voice;
    m.play(v);
    mix(m, 1000);
    m.pause(v);
    EXPECT_EQ(m.state(v), VoiceState::Paused);
    const std::vector<float> held = mix(m, 5000);
    for (size_t i = static_cast<size_t>(m.ramp_frames()) + 1; i < held.size(); ++i)
        ASSERT_EQ(held[i], 0.f) << "frame " << i << " of the pause";
    EXPECT_EQ(m.state(v), VoiceState::Paused);

    m.play(v);
    EXPECT_EQ(m.state(v), VoiceState::Playing);
    const std::vector<float> resumed = mix(m, 2000);
    for (size_t j = static_cast<size_t>(m.ramp_frames()); j < resumed.size(); ++j)
        ASSERT_FLOAT_EQ(resumed[j], static_cast<float>(1000 + j) / 32768) << "frame " << j << " after resuming";
}

// Many full-scale voices in phase: the sum is squeezed below full scale, never wrapped to the
// other sign, in either output format, on every channel.
TEST(Mixer, TheSumOfLoudVoicesNeverWrapsAround) {
    Mixer m{k_rate};
    std::vector<int16_t> square(200);
    for (size_t i = 0; i < square.size(); ++i) square[i] = i < 100 ? 32767 : -32768;
    const uint32_t b = m.make_buffer(square, k_rate);
    for (int i = 0; i < 24; ++i) {
        const uint32_t v = m.make_voice();
        m.set_buffer(v, b);
        m.set_loop(v, true);
        m.play(v);
    }
    constexpr size_t frames = 4000;
    std::vector<float> f(frames * 2);
    std::vector<int16_t> s(frames * 2);
    for (int format = 0; format < 2; ++format) {
        format == 0 ? m.mix(f.data(), frames, 2) : m.mix(s.data(), frames, 2);
        for (size_t i = 0; i < f.size(); ++i) {
            const float x = format == 0 ? f[i] : s[i] / 32767.f;
            ASSERT_LE(std::fabs(x), 1.f) << "sample " << i;
            // The square's sign at this frame (its mid-period edges excepted).
            const size_t phase = (i / 2 + (format == 0 ? 0 : frames)) % 200;
            if (i / 2 < static_cast<size_t>(m.ramp_frames()) || phase == 0 || phase == 100) continue;
            ASSERT_EQ(x > 0, phase < 100) << (format == 0 ? "float" : "16-bit") << " sample " << i;
        }
    }
}

TEST(Mixer, PlayingNothingEndsAtOnce) {
    Mixer m{k_rate};
    const uint32_t v = m.make_voice();
    m.play(v);
    EXPECT_EQ(m.state(v), VoiceState::Stopped);
    const uint32_t w = voice_with(m, {}).voice;
    m.play(w);
    mix(m, 16);
    EXPECT_EQ(m.state(w), VoiceState::Stopped);
    EXPECT_EQ(m.state(12345), VoiceState::Stopped) << "an unknown voice";
}
