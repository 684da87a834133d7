// What each built-in clip costs to synthesise on its worker thread at start-up: its notes, its
// levelling and its conversion to the 16-bit samples a device takes.
//
//   bench_synth --benchmark_filter=Synthesise/music
#include <benchmark/benchmark.h>

#include <string>

#include "platform/audio/builtin_clips.h"
#include "platform/audio/pcm16.h"

namespace {

void BM_Synthesise(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    const std::string name(eng::k_builtin_clip_names[static_cast<size_t>(index)]);
    state.SetLabel(name);
    size_t frames = 0;
    for (auto _ : state) {
        // What the clip's worker does, and what a second device's first play of it does.
        std::vector<int16_t> pcm = eng::to_pcm16(eng::synthesise_builtin_clip(index).samples);
        benchmark::DoNotOptimize(pcm.data());
        frames = pcm.size();
    }
    state.counters["seconds"] = static_cast<double>(frames) / 44100.0;
}
BENCHMARK(BM_Synthesise)->DenseRange(0, static_cast<int>(eng::k_builtin_clip_names.size()) - 1)->Unit(benchmark::kMillisecond);

}  // namespace
