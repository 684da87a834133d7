// The keys of the preference store, one constant each, so a typo is a compile error.
#pragma once

namespace game::keys {

inline constexpr const char* cur_lvl_txt = "cur_lvl_txt";
inline constexpr const char* nxt_lvl_txt = "nxt_lvl_txt";
inline constexpr const char* third_slide = "third_slide";
inline constexpr const char* bestrec = "bestrec";
inline constexpr const char* cur_rec = "cur_rec";
inline constexpr const char* frsply = "frsply";
inline constexpr const char* snd = "snd";
inline constexpr const char* msc = "msc";
inline constexpr const char* vib = "vib";
inline constexpr const char* ch_indx = "ch_indx";
inline constexpr const char* ShowInterstitialAd = "ShowInterstitialAd";
inline constexpr const char* TimeLaunched = "TimeLaunched";
// Characters given by the rewarded ad: bit n set = character index n unlocked for good.
inline constexpr const char* gift_chars = "gift_chars";
// 1 while the review prompt's one attempt is still to be made at a quiet moment.
inline constexpr const char* review_due = "review_due";
// "chk1" .. "chk15": the per-character unlock-seen flags.
inline const char* chk(int n) {
    static const char* names[] = {"chk0",  "chk1",  "chk2",  "chk3",  "chk4",  "chk5",  "chk6", "chk7",
                                  "chk8",  "chk9",  "chk10", "chk11", "chk12", "chk13", "chk14", "chk15"};
    return n >= 0 && n <= 15 ? names[n] : "chk0";
}

}  // namespace game::keys
