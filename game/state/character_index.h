// The stored character index "ch_indx" and what each value stands for.
//
// One numbering for the whole game, chosen once: the roster's. 0 is the droid (the only
// character installed with a `droid` component and two animation controllers), 1 the plain
// black ball (the head ball's own body, no model installed), 2 the football, then 3..14 as the
// roster lists them. The stored values, the unlock-seen flags ("chk1" belongs to 0, 1 has none)
// and the roster's select actions and install table use this numbering unchanged.
//
// The steering, landing/take-off and colour-flash rows were written for another numbering
// of the first three (0 plain ball, 1 football, 2 droid). They are mapped onto this one:
//   droid behaviours (DroidComponent, "jetofdroid", "droid_left"/"droid_right") -> k_droid (0)
//   steering bounds +-0.25 of the football                                      -> k_football (2)
//   head colour flash: head's own material -> k_black_ball (1), the model's child 0 ->
//   k_football (2), child 0's child 0 -> k_droid (0).
#pragma once

namespace game::character {

inline constexpr int k_droid = 0;
inline constexpr int k_black_ball = 1;
inline constexpr int k_football = 2;
inline constexpr int k_basketball = 3;
inline constexpr int k_ragbi = 4;
inline constexpr int k_eight_ball = 5;
inline constexpr int k_lightwave = 6;
inline constexpr int k_redline = 7;
inline constexpr int k_bee = 8;
inline constexpr int k_gem_stone = 9;
inline constexpr int k_diamond = 10;
inline constexpr int k_heart = 11;
inline constexpr int k_vlc = 12;
inline constexpr int k_ufo = 13;
inline constexpr int k_plane = 14;
inline constexpr int k_count = 15;

}  // namespace game::character
