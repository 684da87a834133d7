// The engine's integer draws against the desktop standard library's, draw for draw: a seed
// must keep giving the game it gave before they were the engine's own (and the same game in
// the browser, whose standard library draws differently).
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "platform/core/random.h"

namespace {

// The distribution the game's draws used to come from, for comparison (libstdc++ only: the
// method copied is its own).
#if defined(__GLIBCXX__)
constexpr bool k_reference_available = true;
#else
constexpr bool k_reference_available = false;
#endif

TEST(Random, IntegerRangesMatchTheDesktopStandardLibraryDrawForDraw) {
    if (!k_reference_available) GTEST_SKIP() << "not built against libstdc++";
    std::mt19937_64 pick(99);
    eng::Random mine;
    for (int round = 0; round < 200; ++round) {
        const uint64_t seed = pick();
        mine.seed(seed);
        std::mt19937_64 theirs(seed);
        for (int i = 0; i < 10000; ++i) {
            // Small spans (the game's), wide ones, spans near the full int range and
            // ranges across zero, so the rejection loop and the wrap-around both run.
            int a, b;
            switch (i % 4) {
                case 0: a = static_cast<int>(pick() % 41) - 20; b = a + 1 + static_cast<int>(pick() % 12); break;
                case 1: a = static_cast<int>(pick()); b = static_cast<int>(pick()); break;
                case 2: a = INT32_MIN + static_cast<int>(pick() % 3); b = INT32_MAX - static_cast<int>(pick() % 3); break;
                default: a = static_cast<int>(pick() % 1000); b = a + 1 + static_cast<int>(pick() % (1u << 30)); break;
            }
            if (b <= a) std::swap(a, b);
            if (b == a) ++b;
            std::uniform_int_distribution<int> d(a, b - 1);
            const int expected = d(theirs);
            const int got = mine.range(a, b);
            ASSERT_EQ(got, expected) << "seed " << seed << " draw " << i << " range [" << a << ", " << b << ")";
        }
    }
}

// Spans just over half the generator's range reject about half the draws: the redraw loop.
TEST(Random, WideDrawsRedrawLikeTheDesktopStandardLibrary) {
    if (!k_reference_available) GTEST_SKIP() << "not built against libstdc++";
    std::mt19937_64 pick(5), g1(17), g2(17);
    for (int i = 0; i < 200000; ++i) {
        const uint64_t n = (i % 2) ? (uint64_t{1} << 63) + pick() % 1000 : pick() | 1;
        std::uniform_int_distribution<uint64_t> d(0, n - 1);
        ASSERT_EQ(eng::uniform_below(g2, n), d(g1)) << "draw " << i << " below " << n;
    }
}

TEST(Random, ShuffleMatchesTheDesktopStandardLibrary) {
    if (!k_reference_available) GTEST_SKIP() << "not built against libstdc++";
    for (size_t n = 0; n <= 70; ++n) {
        for (uint64_t seed = 0; seed < 30; ++seed) {
            std::vector<size_t> theirs(n), mine(n);
            std::iota(theirs.begin(), theirs.end(), size_t{0});
            std::iota(mine.begin(), mine.end(), size_t{0});
            std::mt19937_64 g1(seed), g2(seed);
            std::shuffle(theirs.begin(), theirs.end(), g1);
            eng::shuffle(mine.data(), mine.size(), g2);
            ASSERT_EQ(mine, theirs) << n << " items, seed " << seed;
            ASSERT_EQ(g1(), g2()) << "the same number of draws";
        }
    }
}

// Holds on every platform: the numbers a seed gave on the desktop before the draws were the
// engine's own. The browser build runs this too.
TEST(Random, ASeedGivesTheSameDrawsEverywhere) {
    eng::Random r;
    r.seed(2);
    std::vector<int> got;
    for (int i = 0; i < 8; ++i) got.push_back(r.range(0, 7));
    EXPECT_EQ(got, (std::vector<int>{6, 5, 5, 6, 1, 0, 1, 0}));
    r.seed(7);
    got.clear();
    for (int i = 0; i < 4; ++i) got.push_back(r.range(-1000000000, 1000000000));
    EXPECT_EQ(got, (std::vector<int>{508770608, 898602405, -765171438, 783826353}));
}

TEST(Random, EmptyAndSingleRangesGiveTheirLowEnd) {
    eng::Random r;
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 3), 5);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(r.range(-4, -3), -4);
}

}  // namespace
