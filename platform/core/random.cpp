#include "platform/core/random.h"

namespace eng {

int Random::range(int a, int b) {
    if (b <= a) return a;
    std::uniform_int_distribution<int> d(a, b - 1);
    return d(gen_);
}

float Random::range(float a, float b) {
    if (b < a) std::swap(a, b);
    // 24 random bits over [0, 2^24] inclusive so both ends are reachable.
    uint64_t bits = gen_() % ((1u << 24) + 1);
    float t = static_cast<float>(bits) / static_cast<float>(1u << 24);
    return a + (b - a) * t;
}

Random& rng() {
    static Random r;
    return r;
}

}  // namespace eng
