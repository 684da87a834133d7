#include "platform/core/random.h"

#include "platform/core/run_state.h"

namespace eng {

namespace {

// The full 128-bit product of two 64-bit numbers as (high, low), from 32-bit halves so that
// it is the same on targets without a 128-bit integer type.
struct Product {
    uint64_t high, low;
};

Product multiply(uint64_t a, uint64_t b) {
    const uint64_t a_lo = a & 0xffffffffu, a_hi = a >> 32;
    const uint64_t b_lo = b & 0xffffffffu, b_hi = b >> 32;
    const uint64_t lo_lo = a_lo * b_lo;
    const uint64_t hi_lo = a_hi * b_lo;
    const uint64_t lo_hi = a_lo * b_hi;
    const uint64_t hi_hi = a_hi * b_hi;
    const uint64_t middle = (lo_lo >> 32) + (hi_lo & 0xffffffffu) + lo_hi;
    return {hi_hi + (hi_lo >> 32) + (middle >> 32), (middle << 32) | (lo_lo & 0xffffffffu)};
}

}  // namespace

uint64_t uniform_below(std::mt19937_64& gen, uint64_t n) {
    Product p = multiply(gen(), n);
    if (p.low < n) {
        const uint64_t threshold = (0 - n) % n;  // 2^64 mod n: the biased low values
        while (p.low < threshold) p = multiply(gen(), n);
    }
    return p.high;
}

int Random::range(int a, int b) {
    if (b <= a) return a;
    // b - a fits in 64 bits for any two ints; the sum wraps back into [a, b).
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
    return static_cast<int>(static_cast<uint64_t>(a) + uniform_below(gen_, span));
}

float Random::range(float a, float b) {
    if (b < a) std::swap(a, b);
    // 24 random bits over [0, 2^24] inclusive so both ends are reachable.
    uint64_t bits = gen_() % ((1u << 24) + 1);
    float t = static_cast<float>(bits) / static_cast<float>(1u << 24);
    return a + (b - a) * t;
}

Random& rng() {
    static Random& r = run_state().part<Random>();
    return r;
}

}  // namespace eng
