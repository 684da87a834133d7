// The 16-bit samples a device is given must be the float samples rounded to the nearest step
// (within one step of exact rounding), with out-of-range and broken samples held safe.
#include "platform/audio/pcm16.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/audio/builtin_clips.h"

namespace {

long exact(float x) { return std::lround(std::clamp(x, -1.f, 1.f) * 32767.f); }

}  // namespace

TEST(Pcm16, EdgesAreHeldAndEveryStepIsWithinOneOfExactRounding) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float in;
        int16_t out;
    } edges[] = {
        {0.f, 0},          {-0.f, 0},           {1.f, 32767},          {-1.f, -32767},          {1.5f, 32767},
        {-7.f, -32767},    {inf, 32767},        {-inf, -32767},        {std::nanf(""), 0},      {0.4f / 32767, 0},
        {0.6f / 32767, 1}, {-0.6f / 32767, -1}, {100.6f / 32767, 101}, {-100.6f / 32767, -101},
    };
    for (const auto& e : edges) EXPECT_EQ(eng::pcm16_sample(e.in), e.out) << e.in;

    // Every 1/8 of a step across the whole range, halves included.
    for (int i = -8 * 32767; i <= 8 * 32767; ++i) {
        const float x = static_cast<float>(i) / (8.f * 32767.f);
        ASSERT_LE(std::abs(eng::pcm16_sample(x) - exact(x)), 1) << x;
    }
}

TEST(Pcm16, BuiltInClipsComeConvertedLikeTheirFloatSamples) {
    for (const eng::AudioClip& c : eng::builtin_clips()) {
        ASSERT_EQ(c.pcm.size(), c.samples.size()) << c.name;
        int worst = 0;
        for (size_t i = 0; i < c.samples.size(); ++i)
            worst = std::max(worst, static_cast<int>(std::abs(c.pcm[i] - exact(c.samples[i]))));
        EXPECT_LE(worst, 1) << c.name;
    }
}
