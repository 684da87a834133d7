// 16-bit mono WAV files, for checking the synthesised clips as a player's device would get
// them (and for listening to them: see clip_levels_test.cpp).
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace wav {

struct Pcm {
    int sample_rate = 0;
    std::vector<float> samples;  // -1..1
};

bool write(const std::string& path, const std::vector<float>& samples, int sample_rate);
std::optional<Pcm> read(const std::string& path);

}  // namespace wav
