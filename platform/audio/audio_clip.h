// A sound as the engine holds it: mono float samples in -1..1 at a fixed sample rate.
#pragma once
#include <string>
#include <vector>

namespace eng {

struct AudioClip {
    std::string name;
    int sample_rate = 44100;
    std::vector<float> samples;
    // Made to be played in a loop: its end joins its start without a step.
    bool loops = false;

    float duration() const {
        return sample_rate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sample_rate) : 0.f;
    }
};

}  // namespace eng
