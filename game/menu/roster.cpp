/*
 * Holds the roster as two constant tables: one row per character, and the level bands that unlock
 * the characters from the football on. Rows are found by position, so a row's place must equal its
 * index field. The bands repeat each row's unlock level, flag and index, so a changed unlock level
 * must be edited in both tables. Both are function-local statics, built on first use and never
 * modified.
 */
#include "game/menu/roster.h"

#include "game/state/character_index.h"

namespace game::roster {

namespace ch = character;

const std::array<Entry, 15>& entries() {
    using B = Binding;
    // Shorthand for a zero vector; the rows copy it, so the table does not depend on this local
    // after the first call.
    const eng::Vec3 o{0, 0, 0};
    // Values are matched to Entry's fields by order alone, so swapping two of the three vectors
    // would still compile. Slot is not index: the droid (0) uses slot 1, the football (2) slot 0,
    // and from the basketball on slot is index minus 1. A missing row would compile too, leaving a
    // zeroed last entry with null names.
    static const std::array<Entry, 15> table{{
        {ch::k_droid,
         "droid",
         "Droid",
         "Lock_dd",
         "chk_dd",
         1,
         1,
         k_after_tutorial,
         {0, -0.17f, 0.67f},
         o,
         {0, -0.17f, 0.67f},
         0.55f,
         B::Droid},
        {ch::k_black_ball, "black_ball", "Blackball", nullptr, "chk_bb", 0, -1, k_always, o, o, o, 1.f, B::None},
        {ch::k_football, "football", "Football", "Lock_fb", "chk_fb", 2, 0, 5, o, o, o, 0.55f, B::None},
        {ch::k_basketball, "basketball", "Basketball", "Lock_basketball", "chk_basketball", 3, 2, 15, o, o, o, 0.55f,
         B::None},
        {ch::k_ragbi,
         "ragbi",
         "Ragbi",
         "Lock_ragbi",
         "chk_ragbi",
         4,
         3,
         25,
         {0, 0.3f, 0},
         o,
         {0, 0.1f, 0},
         0.3f,
         B::Own},
        {ch::k_eight_ball, "eight_ball", "8ball", "Lock_8ball", "chk_8ball", 5, 4, 35, o, o, o, 0.5f, B::None},
        {ch::k_lightwave, "Lightwave_ball", "Lightwave", "Lock_lightwave", "chk_lightwave", 6, 5, 45, o, o, o, 1.f,
         B::None},
        {ch::k_redline,
         "redline_ball",
         "Redlineball",
         "Lock_Redlineball",
         "chk_Redlineball",
         7,
         6,
         55,
         o,
         o,
         {0, 0.1f, 0},
         65.f,
         B::None},
        {ch::k_bee, "Bee_ball", "Beeball", "Lock_beeball", "chk_beeball", 8, 7, 70, o, o, {0, 0.1f, 0}, 65.f, B::Own},
        {ch::k_gem_stone, "gem_stone", "Gem_stone", "Lock_sb", "chk_sb", 9, 8, 90, o, o, o, 0.55f, B::None},
        {ch::k_diamond,
         "Diamond",
         "Diamond",
         "Lock_diamond",
         "chk_diamond",
         10,
         9,
         110,
         o,
         {0, 0, 180},
         {0, 0.2f, 0},
         100.f,
         B::None},
        {ch::k_heart, "heart", "Heart", "Lock_ht", "chk_ht", 11, 10, 125, o, {-90, 0, 0}, {0, 0.2f, 0}, 1.f, B::Own},
        {ch::k_vlc, "VLC", "VLC", "Lock_VLC", "chk_VLC", 12, 11, 150, o, {-90, 0, 0}, o, 120.f, B::Own},
        {ch::k_ufo, "ufo", "UFO", "Lock_ufo", "chk_ufo", 13, 12, 165, o, o, o, 0.6f, B::Own},
        {ch::k_plane,
         "Plane",
         "PlaneToy",
         "Lock_plane",
         "chk_plane",
         14,
         13,
         170,
         o,
         {0, -90, 0},
         {0, 0.3f, 1.5f},
         0.2f,
         B::Own},
    }};
    return table;
}

const Entry* entry(int index) {
    // Tested before the cast, since -1 as size_t would be a huge subscript. Index 14 gives the
    // plane and 15 gives nullptr; k_count must stay equal to the array's size.
    if (index < 0 || index >= ch::k_count) return nullptr;
    return &entries()[static_cast<size_t>(index)];
}

std::optional<Band> band_for_level(int level) {
    // Must stay in ascending order of first, because the search keeps the last match. The droid
    // and the black ball have no band, as neither unlocks by level.
    static const Band bands[] = {
        {5, 2, ch::k_football, false},    {15, 3, ch::k_basketball, false}, {25, 4, ch::k_ragbi, false},
        {35, 5, ch::k_eight_ball, false}, {45, 6, ch::k_lightwave, false},  {55, 7, ch::k_redline, true},
        {70, 8, ch::k_bee, true},         {90, 9, ch::k_gem_stone, true},   {110, 10, ch::k_diamond, true},
        {125, 11, ch::k_heart, true},     {150, 12, ch::k_vlc, true},       {165, 13, ch::k_ufo, true},
        {170, 14, ch::k_plane, true},
    };
    std::optional<Band> found;
    // There is no early exit: each band reached replaces the one before. Level 60 passes 5 through
    // 55 and ends on the redline band with flag 7; level 4 matches nothing and returns empty;
    // anything from 170 up stays on the plane.
    for (const Band& b : bands)
        if (level >= b.first) found = b;
    return found;
}

}  // namespace game::roster
