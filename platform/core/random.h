// The one seedable random generator. Integer ranges exclude the top, float ranges include
// both ends, as the game's draws expect.
//
// The integer draws are the engine's own code, not a standard library distribution: those
// differ between standard libraries (libstdc++ on the desktop, libc++ in the browser), and a
// seed must give the same game on every platform. The method is the one the desktop's
// libstdc++ uses for a 64-bit generator, so every seed keeps the game it always gave.
// std::mt19937_64 itself is fully fixed by the standard.
#pragma once
#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>

namespace eng {

// A uniform integer in [0, n) from a full-range 64-bit generator (n >= 1): the high half of
// a 128-bit product of one draw and n, drawn again while the low half falls in the biased
// part (Lemire's nearly divisionless method).
uint64_t uniform_below(std::mt19937_64& gen, uint64_t n);

// Shuffles the first n entries of an array in place, making the same draws and swaps as
// libstdc++'s std::shuffle with this generator (two swap positions from one draw while
// n * n fits the generator's range).
template <typename T>
void shuffle(T* items, size_t n, std::mt19937_64& gen) {
    if (n < 2) return;
    const uint64_t count = n;
    if (count <= UINT32_MAX) {
        size_t i = 1;
        if (count % 2 == 0) std::swap(items[i++], items[uniform_below(gen, 2)]);
        while (i != n) {
            const uint64_t below = static_cast<uint64_t>(i) + 1;
            const uint64_t x = uniform_below(gen, below * (below + 1));
            std::swap(items[i++], items[x / (below + 1)]);
            std::swap(items[i++], items[x % (below + 1)]);
        }
        return;
    }
    for (size_t i = 1; i != n; ++i) std::swap(items[i], items[uniform_below(gen, static_cast<uint64_t>(i) + 1)]);
}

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
