/*
 * Keeps the level, sample count and graphics memory in one function-local static, clamps levels as
 * they come in and answers from a constant preset table. The sample count is stored apart from the
 * level, so it can differ from the current preset's.
 */
#include "platform/render/quality_settings.h"

#include <algorithm>

namespace eng {

namespace {
struct State {
    int level = 2;
    int msaa = 4;
    int memory_mb = 0;  // 0: not detected
};
State& state() {
    static State s;
    return s;
}
const QualityPreset k_presets[QualitySettings::k_level_count] = {
    {"Low", 0, 8, false, 0.5f, 12},
    {"Medium", 2, 16, true, 0.75f, 16},
    {"High", 4, 32, true, 1.f, 20},
};
}  // namespace

int QualitySettings::quality_level() { return state().level; }

void QualitySettings::set_quality_level(int level, bool apply_expensive_changes) {
    State& s = state();
    s.level = std::clamp(level, 0, k_level_count - 1);
    // Skipped, this leaves the earlier count: going from level 2 to 0 selects Low but still
    // reports 4 samples.
    if (apply_expensive_changes) s.msaa = k_presets[s.level].msaa_samples;
}

const QualityPreset& QualitySettings::preset(int level) { return k_presets[std::clamp(level, 0, k_level_count - 1)]; }

int QualitySettings::msaa_samples() { return state().msaa; }

int QualitySettings::graphics_memory_mb() {
    return state().memory_mb > 0 ? state().memory_mb : k_unknown_graphics_memory_mb;
}

void QualitySettings::set_graphics_memory_mb(int mb) { state().memory_mb = mb > 0 ? mb : 0; }

void QualitySettings::reset() { state() = State{}; }

}  // namespace eng
