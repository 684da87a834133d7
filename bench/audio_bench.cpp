// What sound costs the main thread at start-up: opening the engine on the null device (SDL's
// "dummy" driver) and asking a voice for its first clip, as the scene build does.
//
//   Cold: the first open and play of the process, with the built-in clips' synthesis started
//         just before (the worst case: nothing has had time to be made), and the update() that
//         starts the voice once its clip is made (made_after_ms: when that was, counted from
//         the play; the main thread does not wait for it). Only the first cold
//         benchmark of a process is cold, so run one per process:
//           bench_audio --benchmark_filter=Cold.*click
//           bench_audio --benchmark_filter=Cold.*music
//   Warm: open and a first play once every clip is made (what is left when the synthesis has
//         finished long before the scene asks for a sound). Reports the open and the play
//         apart; the engine's closing is not timed. A built-in clip's samples go to the first
//         device that plays it, and a later one synthesises them again (builtin_clips.h), so
//         only a clip's first play in a process is the start's: one iteration each, and run
//         the warm music apart from the cold one:
//           bench_audio --benchmark_filter=Warm
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/audio/audio_engine.h"
#include "platform/audio/builtin_clips.h"
#include "platform/audio/desktop/mixer.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

bool g_cold_taken = false;

void BM_ColdOpenAndFirstPlay(benchmark::State& state, const char* clip) {
    if (g_cold_taken) {
        state.SkipWithError("not cold: run one cold benchmark per process (--benchmark_filter)");
        return;
    }
    g_cold_taken = true;
    eng::choose_audio_driver(eng::AudioOutput::NullDevice);
    for (auto _ : state) {
        eng::prepare_builtin_clips();
        const auto t0 = Clock::now();
        eng::AudioEngine audio;
        audio.open(eng::AudioOutput::NullDevice);
        const double open_s = seconds_since(t0);
        const auto t1 = Clock::now();
        const eng::VoiceId v = audio.create_voice();
        benchmark::DoNotOptimize(audio.play(v, clip));
        const double play_s = seconds_since(t1);
        // A clip not made yet starts at the first frame's update() after it is: that update
        // is main-thread work too. The wait for it is not (the frames go on meanwhile).
        (void)eng::find_builtin_clip(clip);
        const double made_s = seconds_since(t1);
        const auto t2 = Clock::now();
        audio.update(1.f / 60);
        const double start_s = seconds_since(t2);
        state.SetIterationTime(open_s + play_s + start_s);
        state.counters["open_ms"] = open_s * 1e3;
        state.counters["play_ms"] = play_s * 1e3;
        state.counters["start_ms"] = start_s * 1e3;
        state.counters["made_after_ms"] = made_s * 1e3;
    }
}
BENCHMARK_CAPTURE(BM_ColdOpenAndFirstPlay, click, "click")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ColdOpenAndFirstPlay, music, "music")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_WarmOpenAndFirstPlay(benchmark::State& state, const char* clip) {
    eng::choose_audio_driver(eng::AudioOutput::NullDevice);
    (void)eng::builtin_clips();  // every clip made before timing starts
    double open_total = 0, play_total = 0;
    for (auto _ : state) {
        std::optional<eng::AudioEngine> audio;
        const auto t0 = Clock::now();
        audio.emplace();
        audio->open(eng::AudioOutput::NullDevice);
        const double open_s = seconds_since(t0);
        const auto t1 = Clock::now();
        const eng::VoiceId v = audio->create_voice();
        benchmark::DoNotOptimize(audio->play(v, clip));
        const double play_s = seconds_since(t1);
        state.SetIterationTime(open_s + play_s);
        open_total += open_s;
        play_total += play_s;
        audio.reset();  // closing the device is not part of the start
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["open_ms"] = open_total / n * 1e3;
    state.counters["play_ms"] = play_total / n * 1e3;
}
BENCHMARK_CAPTURE(BM_WarmOpenAndFirstPlay, click, "click")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WarmOpenAndFirstPlay, music, "music")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// What the device thread spends mixing one second of sound, in the device's 1024-frame
// buffers, with this many voices playing at once (looping one-second tones, each at its own
// speed, to stereo floats). cpu_per_s_of_sound is that time over the second it makes.
void BM_MixOneSecond(benchmark::State& state) {
    eng::Mixer mixer(44100);
    std::vector<uint32_t> buffers;
    for (int k = 1; k <= 9; ++k) {
        std::vector<int16_t> tone(44100);
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = static_cast<int16_t>(12000 * std::sin(6.2831853 * 110.0 * k * static_cast<double>(i) / 44100));
        buffers.push_back(mixer.make_buffer(std::move(tone), 44100));
    }
    for (int i = 0; i < state.range(0); ++i) {
        const uint32_t v = mixer.make_voice();
        mixer.set_buffer(v, buffers[static_cast<size_t>(i) % buffers.size()]);
        mixer.set_loop(v, true);
        mixer.set_pitch(v, 0.7f + 0.05f * static_cast<float>(i % 13));
        mixer.set_gain(v, 0.5f);
        mixer.play(v);
    }
    std::vector<float> out(1024 * 2);
    for (auto _ : state) {
        for (int done = 0; done < 44100; done += 1024) mixer.mix(out.data(), 1024, 2);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["cpu_per_s_of_sound"] = benchmark::Counter(
        static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixOneSecond)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
