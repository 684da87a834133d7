// At start-up the music is still being synthesised when the scene asks for it. Each case runs
// in a process of its own (gtest's threadsafe death-test style starts the test binary afresh),
// so nothing has been made yet when the engine is asked.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/audio/audio_engine.h"
#include "platform/audio/builtin_clips.h"

using namespace eng;

namespace {

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "FAILED: %s\n", what);
    std::exit(1);
}

bool music_made() { return builtin_clip_if_made(builtin_clip_index("music")) != nullptr; }

// Silent bookkeeping: the music's voice reads as playing throughout, and once the music is
// made it plays its whole length from its beginning (no time is counted before it exists).
void silent_music_waits_for_its_clip() {
    prepare_builtin_clips();
    AudioEngine audio;
    audio.open(AudioOutput::Silent);
    // An effect is waited for, alone: it plays at once and ends on time.
    const VoiceId pop = audio.create_voice();
    check(audio.play(pop, "pop"), "an effect plays at start-up");
    check(!music_made(), "waiting for an effect does not wait for the music");
    const float pop_length = audio.clip("pop")->duration();
    audio.update(pop_length - 0.02f);
    check(audio.is_playing(pop), "the effect plays its length");
    audio.update(0.04f);
    check(!audio.is_playing(pop), "and ends then, not later");

    const VoiceId v = audio.create_voice();
    check(audio.play(v, "music"), "the music is played though not made yet");
    check(!music_made(), "play() returned before the music was made (it must not wait for it)");
    check(audio.is_playing(v), "a voice waiting for its clip reads as playing");
    // Long frames while it is being made: any time counted before the start would end it.
    while (!music_made()) {
        audio.update(5.f);
        check(audio.is_playing(v), "still playing while the music is made");
    }
    audio.update(5.f);  // starts it, if the last frame did not, and plays 5 s of it
    const float length = audio.clip("music")->duration();
    for (float t = 0; t < length - 10.f - 0.1f; t += 0.05f) audio.update(0.05f);
    check(audio.is_playing(v), "the music plays its whole length from when it was made");
    for (int i = 0; i < 110; ++i) audio.update(0.05f);
    check(!audio.is_playing(v), "and ends then");
    std::exit(0);
}

// Through the device: the voice starts once the music is made, or, if the game is paused then,
// when it resumes. Pausing before the music is made does not end the voice.
void device_music_starts_when_made(bool paused_when_made) {
    prepare_builtin_clips();
    AudioEngine audio;
    choose_audio_driver(AudioOutput::NullDevice);
    check(audio.open(AudioOutput::NullDevice), "the null device opens");
    const VoiceId music = audio.create_voice();
    audio.set_loop(music, true);
    check(audio.play(music, "music"), "the music is played though not made yet");
    check(!music_made(), "play() returned before the music was made (it must not wait for it)");
    check(audio.is_playing(music), "a voice waiting for its clip reads as playing");
    audio.set_paused(true);
    audio.set_paused(false);
    check(audio.is_playing(music), "a pause before the music is made does not end the voice");

    audio.set_paused(paused_when_made);
    (void)find_builtin_clip("music");
    audio.update(1.f / 60);
    audio.set_paused(false);
    check(audio.is_playing(music), "the source plays the music once it is made");
    std::exit(0);
}

}  // namespace

TEST(ColdStart, MusicAskedForBeforeItIsMadeStartsOnceItIsSilently) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(silent_music_waits_for_its_clip(), ::testing::ExitedWithCode(0), "");
}

TEST(ColdStart, MusicAskedForBeforeItIsMadeStartsOnceItIsOnTheDevice) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(device_music_starts_when_made(false), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(device_music_starts_when_made(true), ::testing::ExitedWithCode(0), "") << "made while paused";
}
