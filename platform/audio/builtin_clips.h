// The clips every build has: synthesised once per process, on worker threads.
//
// Each clip can be had on its own as soon as it is made: the short effects come from one
// worker, the music (the longest by far) from another, so asking for an effect never waits for
// the music. The clips are made in place and never copied or moved afterwards; their pointers
// hold for the whole process.
//
// A clip is described here (name, rate, length, whether it loops) without its samples. Its
// worker converts them to the 16-bit samples a device takes, and those are handed over once,
// to the first device that plays the clip (which keeps its own copy), so the process holds
// each clip's samples once: the music alone is 1.3 MB.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace eng {

// "pop", "explosion", "jump", "gate", "lose", "gain", "win", "click" and the loop "music", in
// the order builtin_clips() lists them.
inline constexpr std::array<std::string_view, 9> k_builtin_clip_names = {"pop",  "explosion", "jump",  "gate", "lose",
                                                                         "gain", "win",       "click", "music"};
// Place of a name in k_builtin_clip_names; -1 if it is not a built-in clip's.
int builtin_clip_index(std::string_view name);

// Starts synthesising the built-in clips on worker threads and returns at once; later calls do
// nothing. The application calls it first thing, so the sounds are made while the window and
// the scene are being set up. Every function below starts it too if nobody did.
void prepare_builtin_clips();
// True once every built-in clip is made (never waits).
bool builtin_clips_ready();

// The clip at index once it is made, else nullptr (never waits; nullptr for a bad index).
const AudioClip* builtin_clip_if_made(int index);
// Whether waiting for the clip at index is cheap: the effects are made first and in a few
// milliseconds, the music (many times longer) is not.
bool builtin_clip_is_quick(int index);
// The clip at index, waiting for that clip alone if it is still being made.
const AudioClip* wait_builtin_clip(int index);
// The named clip (waiting for it alone); nullptr for a name that is not a built-in clip's.
const AudioClip* find_builtin_clip(std::string_view name);
// All of them, waiting for every one, the music included.
const std::vector<AudioClip>& builtin_clips();

// The 16-bit samples of the clip at index (see pcm16.h), for a device that copies them. The
// first call takes those its worker made (waiting for them if need be) and nothing keeps them
// afterwards; any later call (a second device, or one opened again) synthesises the clip
// anew on the calling thread: a few milliseconds for an effect, ten or more for the music.
// Empty for a bad index.
std::vector<int16_t> take_builtin_pcm(int index);

// The clip at index synthesised on the calling thread with its float samples, exactly as its
// worker makes it before converting them (for tests and benchmarks; the game never needs it).
// A clip with no samples for a bad index.
AudioClip synthesise_builtin_clip(int index);

}  // namespace eng
