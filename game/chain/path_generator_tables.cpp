// The gameplay tables: the speed ladder, pickup points by level, and the praise words.
#include "game/chain/path_generator.h"
#include "platform/core/random.h"

namespace PathgeneratorNS {

PathGenerator::SpeedRow PathGenerator::speed_row(int level, bool tutorial) {
    if (tutorial) return {3, 0.8f, 3};
    struct Row {
        int up_to;
        SpeedRow row;
    };
    static constexpr Row k_ladder[] = {
        {3, {7, 0.5f, 4}},        {10, {8, 0.6f, 4}},     {15, {9, 0.7f, 4}},     {20, {10, 0.8f, 4.5f}},
        {25, {11, 0.9f, 5}},      {35, {12, 1.0f, 5.5f}}, {45, {12.5f, 1.1f, 5}}, {55, {13, 1.2f, 6}},
        {100, {15, 1.3f, 7}},     {145, {16, 1.4f, 8}},   {200, {17, 1.5f, 9}},   {250, {18, 1.6f, 10}},
        {375, {18.5f, 1.7f, 11}},
    };
    for (const Row& r : k_ladder)
        if (level <= r.up_to) return r.row;
    return {19, 1.8f, 12};
}

// Level 200 falls between the bands "160 to 199" and "201 and up"; it takes the lower band,
// as the speed ladder's "146 to 200" row does, so no level gives a pickup nothing.
PathGenerator::PickupReward PathGenerator::pickup_reward(int level) {
    if (level <= 4) return {1, "+1", 0};
    if (level <= 14) return {2, "+2", 14};
    if (level <= 29) return {4, "+4", 13};
    if (level <= 44) return {6, "+6", 12};
    if (level <= 74) return {8, "+8", 11};
    if (level <= 99) return {10, "+10", 10};
    if (level <= 129) return {15, "+15", 9};
    if (level <= 159) return {20, "+20", 8};
    if (level <= 200) return {30, "+30", 7};
    return {45, "+45", 7};
}

int PathGenerator::praise_draw(int n) {
    const int a = eng::rng().range(1, n);
    const int b = eng::rng().range(1, n);
    if (a < b) return eng::rng().range(a, b);
    if (a == b) return a;
    // Descending: the same half-open range as the ascending case, from b up to a.
    return eng::rng().range(b, a);
}

namespace {
struct Praise {
    const char* word;
    int picture;
};
constexpr Praise k_marker[] = {{"Awesome!", 2}, {"WoW", 2}, {"Amazing", 3}, {"Great!", 3}, {"Excellent!", 3}};
constexpr Praise k_air[] = {{"Awesome!", 2}, {"WoW", 2}, {"Amazing", 3}, {"More Speed!", 3}, {"Excellent!", 3}};
constexpr Praise k_pickup[] = {{"Nice!", 1}, {"WoW!", 2},   {"Amazing", 3},
                               {"Great", 4}, {"Super!", 4}, {"Fantastic!", 4}};

const Praise* praise_at(PathGenerator::PraiseColumn col, int k) {
    using C = PathGenerator::PraiseColumn;
    if (k < 1) return nullptr;
    const size_t i = static_cast<size_t>(k - 1);
    switch (col) {
        case C::Marker:
            return i < std::size(k_marker) ? &k_marker[i] : nullptr;
        case C::Air:
            return i < std::size(k_air) ? &k_air[i] : nullptr;
        case C::Pickup:
            return i < std::size(k_pickup) ? &k_pickup[i] : nullptr;
    }
    return nullptr;
}
}  // namespace

const char* PathGenerator::praise_word(PraiseColumn col, int k) {
    const Praise* p = praise_at(col, k);
    return p ? p->word : nullptr;
}

int PathGenerator::praise_picture(PraiseColumn col, int k) {
    const Praise* p = praise_at(col, k);
    return p ? p->picture : -1;
}

}  // namespace PathgeneratorNS
