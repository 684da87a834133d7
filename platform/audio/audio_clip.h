// A sound as the engine holds it: mono float samples in -1..1 at a fixed sample rate.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct AudioClip {
    std::string name;
    int sample_rate = 44100;
    std::vector<float> samples;
    // The same samples as the device takes them (see pcm16.h), when whoever made the clip
    // converted them already; empty otherwise, and the engine converts at upload.
    std::vector<int16_t> pcm;
    // Made to be played in a loop: its end joins its start without a step.
    bool loops = false;

    float duration() const {
        return sample_rate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sample_rate) : 0.f;
    }
};

}  // namespace eng
