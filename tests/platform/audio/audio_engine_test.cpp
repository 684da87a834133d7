/*
 * Tests voices and clips on two paths. With silent output there is no device, and a voice's
 * position moves only when update is called, so tests step the time themselves and get repeatable
 * results. With the null device, playback runs in real time and a test has to wait for a clip to
 * end. On both, a voice is created once, given settings that outlast a single play, and can be
 * played again by clip name.
 */
#include "platform/audio/audio_engine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

using namespace eng;

namespace {

// Advances the silent clock in frame-sized steps.
void run_for(AudioEngine& e, float seconds) {
    // Steps are whole frames, so the time covered can exceed the request by up to about a frame.
    // The tests therefore check about 0.1 s to either side of an expected end, not at the end
    // itself.
    for (float t = 0; t < seconds; t += 1.f / 60) e.update(1.f / 60);
}

// The samples are all zero because these tests depend on the clip's length, not its sound.
AudioClip tone_clip(std::string name, float seconds) {
    AudioClip c;
    c.name = std::move(name);
    c.samples.assign(static_cast<size_t>(seconds * c.sample_rate), 0.f);
    return c;
}

struct SilentEngine : ::testing::Test {
    AudioEngine audio;
    // open returns false here because no device was opened; the engine is usable all the same.
    void SetUp() override { ASSERT_FALSE(audio.open(AudioOutput::Silent)); }
};

}  // namespace

TEST_F(SilentEngine, HasEveryBuiltInClipWithoutADevice) {
    EXPECT_FALSE(audio.has_device());
    for (const char* n : {"pop", "explosion", "jump", "gate", "lose", "gain", "win", "click", "music"})
        EXPECT_NE(audio.clip(n), nullptr) << n;
}

// The 0.5 s clip is still playing at 0.4 s and over by 0.6 s. At pitch 2 it lasts 0.25 s, so 0.3 s
// is enough.
TEST_F(SilentEngine, AVoicePlaysForItsClipsLengthScaledByPitch) {
    audio.add_clip(tone_clip("half", 0.5f));
    VoiceId v = audio.create_voice();
    ASSERT_TRUE(audio.play(v, "half"));
    EXPECT_TRUE(audio.is_playing(v));
    run_for(audio, 0.4f);
    EXPECT_TRUE(audio.is_playing(v));
    run_for(audio, 0.2f);
    EXPECT_FALSE(audio.is_playing(v));

    audio.set_pitch(v, 2.f);
    audio.play(v, "half");
    run_for(audio, 0.3f);
    EXPECT_FALSE(audio.is_playing(v)) << "twice the speed, half the time";
}

TEST_F(SilentEngine, LoopingVoicesPlayOnUntilStopped) {
    VoiceId v = audio.create_voice();
    audio.set_loop(v, true);
    audio.play(v, "pop");
    run_for(audio, 3.f);
    EXPECT_TRUE(audio.is_playing(v));
    audio.stop(v);
    EXPECT_FALSE(audio.is_playing(v));
}

// Only unpaused time counts: 0.5 s, then 0.4 s makes 0.9 s of the 1 s clip, and another 0.2 s ends
// it. The 5 s spent paused add nothing, and is_playing stays true throughout them.
TEST_F(SilentEngine, MutedVoicesKeepPlayingAndPausedOnesHoldTheirPlace) {
    audio.add_clip(tone_clip("one", 1.f));
    VoiceId v = audio.create_voice();
    audio.play(v, "one");
    audio.set_gain(v, 0.f);
    audio.set_master_mute(true);
    run_for(audio, 0.5f);
    EXPECT_TRUE(audio.is_playing(v));

    audio.set_paused(true);
    run_for(audio, 5.f);
    EXPECT_TRUE(audio.is_playing(v)) << "a pause must not use up the clip";
    audio.set_paused(false);
    run_for(audio, 0.4f);
    EXPECT_TRUE(audio.is_playing(v));
    run_for(audio, 0.2f);
    EXPECT_FALSE(audio.is_playing(v));
}

TEST_F(SilentEngine, UnknownClipsAndStaleVoicesAreHarmless) {
    VoiceId v = audio.create_voice();
    audio.play(v, "pop");
    EXPECT_FALSE(audio.play(v, "no such clip"));
    EXPECT_FALSE(audio.is_playing(v)) << "a failed play leaves the voice stopped";

    // The id is stale from here on: play reports false, the other calls do nothing, and a second
    // destroy leaves the count at 0.
    audio.destroy_voice(v);
    EXPECT_FALSE(audio.play(v, "pop"));
    audio.set_gain(v, 1);
    audio.stop(v);
    audio.destroy_voice(v);
    EXPECT_FALSE(audio.is_playing(v));
    EXPECT_EQ(audio.voice_count(), 0u);
    EXPECT_FALSE(audio.is_playing(0));
}

TEST_F(SilentEngine, OutOfRangeSettingsAreClamped) {
    VoiceId v = audio.create_voice();
    audio.set_pitch(v, 50.f);  // a pitch that climbs per pickup must not race away
    // The voice was not set to loop, so even the music ends. Its end must fall at duration /
    // k_max_pitch, checked 0.1 s before and after; at an unclamped 50 it would come at duration /
    // 50.
    audio.play(v, "music");
    const float music = audio.clip("music")->duration();
    run_for(audio, music / AudioEngine::k_max_pitch - 0.1f);
    EXPECT_TRUE(audio.is_playing(v));
    run_for(audio, 0.2f);
    EXPECT_FALSE(audio.is_playing(v));

    // NaN compares false with everything, so a plain range clamp can let it through; the volume
    // must still read 1.
    audio.set_master_volume(std::nanf(""));
    EXPECT_EQ(audio.master_volume(), 1.f);
    audio.set_master_volume(7.f);
    EXPECT_EQ(audio.master_volume(), 1.f);
}

// After the replacement, 1.5 s is past the old clip's end but inside the new one's 2 s, so the
// voice must be playing the new samples.
TEST_F(SilentEngine, ReplacingAClipStopsTheVoicesThatPlayedIt) {
    audio.add_clip(tone_clip("x", 1.f));
    VoiceId v = audio.create_voice();
    audio.play(v, "x");
    audio.add_clip(tone_clip("x", 2.f));
    EXPECT_FALSE(audio.is_playing(v));
    EXPECT_FLOAT_EQ(audio.clip("x")->duration(), 2.f);
    ASSERT_TRUE(audio.play(v, "x"));
    run_for(audio, 1.5f);
    EXPECT_TRUE(audio.is_playing(v));
}

// The device path, through a device that plays to nothing in real time (no sound card needed).
TEST(NullDeviceEngine, PlaysStopsPausesAndMutesThroughTheDevice) {
    AudioEngine audio;
    choose_audio_driver(AudioOutput::NullDevice);
    ASSERT_TRUE(audio.open(AudioOutput::NullDevice));
    EXPECT_TRUE(audio.has_device());

    VoiceId music = audio.create_voice();
    audio.set_loop(music, true);
    ASSERT_TRUE(audio.play(music, "music"));
    EXPECT_TRUE(audio.is_playing(music));
    audio.set_gain(music, 0.f);
    audio.set_master_mute(true);
    EXPECT_TRUE(audio.is_playing(music)) << "muted, still playing";

    audio.set_paused(true);
    EXPECT_TRUE(audio.is_playing(music));
    VoiceId late = audio.create_voice();
    audio.play(late, "click");  // asked for during the pause: starts on resume
    EXPECT_TRUE(audio.is_playing(late));
    audio.set_paused(false);
    EXPECT_TRUE(audio.is_playing(music));

    audio.stop(music);
    EXPECT_FALSE(audio.is_playing(music));

    // A short clip ends by itself (the null device mixes in real time).
    VoiceId click = audio.create_voice();
    audio.play(click, "click");
    // Waits at most 200 * 10 ms = 2 s and leaves as soon as the voice stops, so a clip that never
    // ends fails the check instead of hanging the test.
    for (int i = 0; i < 200 && audio.is_playing(click); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        audio.update(0.01f);
    }
    EXPECT_FALSE(audio.is_playing(click));

    // Voice ids outlive the device: click was created before close and can still be played after
    // it.
    audio.close();
    EXPECT_FALSE(audio.has_device());
    EXPECT_FALSE(audio.is_playing(click));
    EXPECT_TRUE(audio.play(click, "pop")) << "after close the engine carries on silently";
}

// Added clips have no 16-bit samples of their own: they are converted when first played on a
// device, and a replacement is uploaded afresh.
TEST(NullDeviceEngine, AddedClipsAreUploadedWhenFirstPlayedAndAgainWhenReplaced) {
    AudioEngine audio;
    choose_audio_driver(AudioOutput::NullDevice);
    ASSERT_TRUE(audio.open(AudioOutput::NullDevice));
    AudioClip tone = tone_clip("tone", 2.f);
    for (size_t i = 0; i < tone.samples.size(); ++i) tone.samples[i] = 0.5f * std::sin(0.05f * i);
    audio.add_clip(tone);
    const VoiceId v = audio.create_voice();
    ASSERT_TRUE(audio.play(v, "tone"));
    EXPECT_TRUE(audio.is_playing(v)) << "a source with no usable buffer stops at once";
    // The first tone is still playing when its clip is replaced, so this also covers taking a
    // buffer away from a source in use.
    audio.add_clip(tone_clip("tone", 1.f));
    EXPECT_FALSE(audio.is_playing(v));
    ASSERT_TRUE(audio.play(v, "tone"));
    EXPECT_TRUE(audio.is_playing(v));
}
