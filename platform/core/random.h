// The one seedable random generator. Integer ranges exclude the top, float ranges include
// both ends, as the game's draws expect.
#pragma once
#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    void seed(uint64_t s) { gen_.seed(s); }
    // Uniform integer in [a, b); returns a when b <= a.
    int range(int a, int b);
    // Uniform float in [a, b], both ends possible.
    float range(float a, float b);
    float value() { return range(0.f, 1.f); }

private:
    std::mt19937_64 gen_{12345};
};

Random& rng();

}  // namespace eng
