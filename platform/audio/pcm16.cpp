/*
 * Applies pcm16_sample to a whole clip, one output per sample; empty gives empty.
 */
#include "platform/audio/pcm16.h"

namespace eng {

std::vector<int16_t> to_pcm16(const std::vector<float>& samples) {
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = pcm16_sample(samples[i]);
    return pcm;
}

}  // namespace eng
