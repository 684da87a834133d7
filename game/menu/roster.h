// The fifteen characters of the roster: frame, lock image, check mark, unlock-seen flag,
// template slot, unlock progress and how each is installed on the head ball.
//
// Index numbering as fixed once in game/state/character_index.h (0 droid, 1 the plain black
// ball, 2 football, then the rest in roster order); the select actions, the install table
// and the unlock bands below all use it.
#pragma once
#include <array>
#include <optional>
#include <string_view>

#include "platform/core/math.h"

namespace game::roster {

// What the install binds on the Player after the character has become the head ball's child 0.
enum class Binding {
    None,
    Droid,  // animators of the character's children 0 and 1, and its droid component
    Own,    // the character's own animator
};

struct Entry {
    int index;
    const char* select_action;  // the Menu_Ui operation bound to the frame
    const char* frame;          // roster frame name (tag "frame")
    const char* lock;           // lock image name (tag "lock"), nullptr for none
    const char* check;          // check mark name (tag "chk_charactor")
    int flag;                   // n of the unlock-seen flag "chkn", 0 for none
    int slot;                   // Characters slot, -1: the head ball's own body
    int unlock_level;           // level from which the frame accepts input; see below
    eng::Vec3 spawn_position;
    eng::Vec3 spawn_rotation;  // Euler degrees
    eng::Vec3 local_position;
    float local_scale;
    Binding binding;
};

// unlock_level of the characters that do not unlock by level.
inline constexpr int k_always = 0;          // the black ball
inline constexpr int k_after_tutorial = 1;  // the droid: once the tutorial slide has been seen

const std::array<Entry, 15>& entries();
// nullptr for an index outside 0..14.
const Entry* entry(int index);

inline constexpr const char* k_back_frame = "back_to_mmenu";

// An unlock band of the level: levels from `first` up to the next band's first.
struct Band {
    int first;
    int flag;           // n of "chkn" consulted for the new-character marker
    int newest;         // character index unlocked by this band
    bool interactable;  // frames are also made interactable (from 55 on)
};
// The band holding a level, or nothing below level 5.
std::optional<Band> band_for_level(int level);

// Lock colours.
inline constexpr eng::Color k_lock_dark{0.2f, 0.2f, 0.2f, 1.f};
inline constexpr eng::Color k_lock_white{1.f, 1.f, 1.f, 1.f};
// The caption of a character the FREE gift gave (the others name their opening level).
inline constexpr const char* k_gift_caption = "GIFT";

}  // namespace game::roster
