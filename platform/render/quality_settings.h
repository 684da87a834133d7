// Graphics quality presets, the level in use and the device's graphics memory.
//
//   level 0 "Low":    no multisampling, hard-edged blob shadows (at most 8), half the
//                     particles, coarse round meshes
//   level 1 "Medium": 2x multisampling, soft blob shadows (at most 16), three quarters of
//                     the particles
//   level 2 "High":   4x multisampling, soft blob shadows (at most 32), every particle,
//                     fine round meshes
//
// Everything here is plain state and works headless. The drawing back end reads the current
// preset every frame.
#pragma once
#include <string>

namespace eng {

struct QualityPreset {
    std::string name;
    int msaa_samples = 0;
    int max_shadows = 8;
    bool soft_shadows = false;
    float particle_budget = 1.f;  // fraction of each system's max_particles
    int round_segments = 24;      // segments around spheres, rings and cylinders
};

class QualitySettings {
public:
    static constexpr int k_level_count = 3;
    // What graphics_memory_mb() reports when the driver does not say (and headless).
    static constexpr int k_unknown_graphics_memory_mb = 2048;

    static int quality_level();
    // Levels out of range are clamped to 0..2. Multisampling is an expensive change: with
    // apply_expensive_changes false it keeps its old value until a later call with true.
    static void set_quality_level(int level, bool apply_expensive_changes = true);
    static const QualityPreset& preset(int level);
    static const QualityPreset& current() { return preset(quality_level()); }
    // Samples the back end should use now (lags the preset as described above).
    static int msaa_samples();

    // The device's graphics memory in megabytes: what the driver reported when the window
    // opened (GL_NVX_gpu_memory_info, GL_ATI_meminfo, or GLX_MESA_query_renderer), else
    // k_unknown_graphics_memory_mb.
    static int graphics_memory_mb();
    // Back end (after querying the driver) and tests: the value to report; <= 0 forgets it.
    static void set_graphics_memory_mb(int mb);

    // Back to level 2 with nothing detected (tests).
    static void reset();
};

}  // namespace eng
