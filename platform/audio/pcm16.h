// Float samples as the output device takes them: signed 16-bit.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

// Rounds to the nearest step (halves away from zero), holding out-of-range samples at full
// scale and a NaN at silence. Cheap enough to run over a whole clip: no library call per sample.
inline int16_t pcm16_sample(float x) {
    const float held = x > -1.f ? (x < 1.f ? x : 1.f) : (x <= -1.f ? -1.f : 0.f);
    const float scaled = held * 32767.f;
    return static_cast<int16_t>(scaled + (scaled < 0.f ? -0.5f : 0.5f));  // truncates toward zero
}

std::vector<int16_t> to_pcm16(const std::vector<float>& samples);

}  // namespace eng
