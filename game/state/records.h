// The stored total ("bestrec") as a lost run leaves it: the larger of the run's score and the
// total read when the run's scene was created (Retry's rule). It is stored at the loss itself,
// so that leaving the game on the retry screen keeps it, and the retry screen's "Total: "
// shows the same number as the next start screen (after a win both show the new sum).
#pragma once
#include <algorithm>

#include "game/state/pref_keys.h"
#include "platform/prefs/prefs.h"

namespace game {

inline int keep_total_after_loss(int score, int best_at_start) {
    const int total = std::max(score, best_at_start);
    if (eng::prefs().get_int(keys::bestrec) != total) eng::prefs().set_int(keys::bestrec, total);
    return total;
}

// A lost run that beat the total it started with.
inline bool is_new_best(int score, int best_at_start) { return score > best_at_start; }

}  // namespace game
