// Every built-in clip, written to a WAV file and read back the way a player's device gets it
// (16-bit; pcm16_test checks the game converts them so), must be audible, unclipped, and free
// of clicks at its edges (or, for the music, at its seam).
// Set CHAINROLL_WAV_DIR to keep the files for listening.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/audio/builtin_clips.h"
#include "wav_file.h"

namespace {

struct Levels {
    double peak = 0, rms = 0, mean = 0;
};

Levels measure(const std::vector<float>& s) {
    Levels l;
    double sum = 0, sq = 0;
    for (float v : s) {
        l.peak = std::max(l.peak, static_cast<double>(std::abs(v)));
        sum += v;
        sq += static_cast<double>(v) * v;
    }
    l.mean = sum / s.size();
    l.rms = std::sqrt(sq / s.size());
    return l;
}

std::string wav_dir() {
    if (const char* d = std::getenv("CHAINROLL_WAV_DIR"); d && *d) {
        std::filesystem::create_directories(d);
        return d;
    }
    return ::testing::TempDir();
}

class BuiltinClip : public ::testing::TestWithParam<const char*> {};

}  // namespace

TEST_P(BuiltinClip, SurvivesTheWavRoundTripWithSoundLevelsAndCleanEdges) {
    const eng::AudioClip* clip = eng::find_builtin_clip(GetParam());
    ASSERT_NE(clip, nullptr);
    // The game keeps no float samples: they are made here by the function its worker uses.
    const eng::AudioClip made = eng::synthesise_builtin_clip(eng::builtin_clip_index(GetParam()));
    ASSERT_EQ(made.length(), clip->length());
    ASSERT_EQ(made.sample_rate, clip->sample_rate);
    ASSERT_EQ(made.loops, clip->loops);
    const std::string path = wav_dir() + "/" + clip->name + ".wav";
    ASSERT_TRUE(wav::write(path, made.samples, made.sample_rate));
    auto pcm = wav::read(path);
    ASSERT_TRUE(pcm);
    ASSERT_EQ(pcm->sample_rate, 44100);
    ASSERT_EQ(pcm->samples.size(), made.samples.size());

    const Levels l = measure(pcm->samples);
    EXPECT_LT(l.peak, 0.95) << "leaves headroom: never clips";
    EXPECT_GT(l.peak, 0.3) << "loud enough to hear";
    EXPECT_GT(l.rms, 0.03);
    EXPECT_LT(l.rms, 0.35) << "not a wall of sound";
    EXPECT_LT(std::abs(l.mean), 0.01) << "no DC offset";

    const auto& s = pcm->samples;
    if (clip->loops) {
        EXPECT_GE(clip->duration(), 8.f);
        EXPECT_LE(clip->duration(), 16.f);
        // Looping joins the last sample to the first: that step must be as small as any
        // ordinary step of the waveform, or the loop ticks once per period.
        EXPECT_LT(std::abs(s.back() - s.front()), 0.02);
    } else {
        EXPECT_GT(clip->duration(), 0.03f);
        EXPECT_LT(clip->duration(), 2.f);
        EXPECT_LT(std::abs(s.front()), 1e-4) << "starts from silence";
        EXPECT_LT(std::abs(s.back()), 1e-4) << "ends in silence";
    }
}

INSTANTIATE_TEST_SUITE_P(AllNames, BuiltinClip,
                         ::testing::Values("pop", "explosion", "jump", "gate", "lose", "gain", "win", "click", "music"),
                         [](const auto& info) { return std::string(info.param); });

TEST(BuiltinClips, OnlyTheMusicLoopsAndUnknownNamesAreAbsent) {
    for (const auto& c : eng::builtin_clips()) EXPECT_EQ(c.loops, c.name == "music") << c.name;
    EXPECT_EQ(eng::builtin_clips().size(), 9u);
    EXPECT_EQ(eng::find_builtin_clip("Pop"), nullptr);
    EXPECT_EQ(eng::find_builtin_clip(""), nullptr);
}
