// The rewarded ad's gift: the next character still locked (in the order the levels unlock
// them) is unlocked for good at once, kept in the store ("gift_chars", one bit per index),
// and shown to the player by the menu (a card naming it, the roster's frame open, the
// new-character marker).
#pragma once

namespace game {

// Whether a character can be selected now: always (the plain ball and the droid, which a
// new player wears), by the stored progress, or as a gift.
bool character_unlocked(int index);
// Whether a character was given by the rewarded ad.
bool character_gifted(int index);
// The next character still locked, or -1 when every one is unlocked.
int next_locked_character();
// Unlocks the next locked character, stores it and tells the menu; returns its index, or -1
// when nothing was left to unlock (the player then gets k_points_gift added to the total).
int grant_rewarded_gift();

inline constexpr int k_points_gift = 100;

}  // namespace game
