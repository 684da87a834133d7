// A sound as the engine holds it: mono float samples in -1..1 at a fixed sample rate.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace eng {

struct AudioClip {
    std::string name;
    int sample_rate = 44100;
    // Empty for a built-in clip as builtin_clips.h gives it: its samples go to the device as
    // 16-bit and are kept nowhere else; frames tells its length.
    std::vector<float> samples;
    size_t frames = 0;  // its length in samples when it holds none
    // Made to be played in a loop: its end joins its start without a step.
    bool loops = false;

    size_t length() const { return samples.empty() ? frames : samples.size(); }
    float duration() const {
        return sample_rate > 0 ? static_cast<float>(length()) / static_cast<float>(sample_rate) : 0.f;
    }
};

}  // namespace eng
