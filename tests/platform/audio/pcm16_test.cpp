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

TEST(Pcm16, BuiltInClipsReachTheDeviceConvertedLikeTheirFloatSamplesEveryTimeTheyAreTaken) {
    for (int i = 0; i < static_cast<int>(eng::k_builtin_clip_names.size()); ++i) {
        const eng::AudioClip made = eng::synthesise_builtin_clip(i);
        ASSERT_FALSE(made.samples.empty()) << made.name;
        const eng::AudioClip* held = eng::wait_builtin_clip(i);
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->name, made.name);
        EXPECT_EQ(held->length(), made.samples.size()) << made.name;
        EXPECT_TRUE(held->samples.empty()) << made.name << ": the float samples are not kept";
        // The first take gets what the worker converted (each test runs in a process of its
        // own under ctest); the second is made again, as for a second device.
        for (int take = 0; take < 2; ++take) {
            const std::vector<int16_t> pcm = eng::take_builtin_pcm(i);
            ASSERT_EQ(pcm.size(), made.samples.size()) << made.name << " take " << take;
            int worst = 0;
            for (size_t k = 0; k < pcm.size(); ++k)
                worst = std::max(worst, static_cast<int>(std::abs(pcm[k] - exact(made.samples[k]))));
            EXPECT_LE(worst, 1) << made.name << " take " << take;
        }
    }
    EXPECT_TRUE(eng::take_builtin_pcm(-1).empty());
    EXPECT_TRUE(eng::synthesise_builtin_clip(99).samples.empty());
}
