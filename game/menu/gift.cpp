#include "game/menu/gift.h"

#include "game/chain/path_generator.h"
#include "game/menu/menu_ui.h"
#include "game/menu/roster.h"
#include "game/state/character_index.h"
#include "game/state/pref_keys.h"
#include "game/state/stored_count.h"
#include "platform/prefs/prefs.h"

namespace game {

namespace {

int stored(const char* key) { return eng::prefs().get_int(key); }

}  // namespace

bool character_gifted(int index) {
    if (index < 0 || index >= character::k_count) return false;
    return (static_cast<unsigned>(stored(keys::gift_chars)) >> index) & 1u;
}

bool character_unlocked(int index) {
    const roster::Entry* e = roster::entry(index);
    if (!e) return false;
    if (e->unlock_level <= roster::k_after_tutorial) return true;  // the plain ball and the droid
    if (character_gifted(index)) return true;
    const auto band = roster::band_for_level(stored(keys::cur_lvl_txt));
    return band && e->unlock_level <= band->first;
}

int next_locked_character() {
    // The roster lists the characters in the order the levels unlock them.
    for (const roster::Entry& e : roster::entries())
        if (!character_unlocked(e.index)) return e.index;
    return -1;
}

int grant_rewarded_gift() {
    const int index = next_locked_character();
    if (index >= 0) {
        eng::prefs().set_int(keys::gift_chars, stored(keys::gift_chars) | (1 << index));
    } else {
        // Nothing left to unlock: points on the total instead, which the run's own record of
        // it follows so that Retry does not store the old one back.
        eng::prefs().set_int(keys::bestrec, add_saturated(stored(keys::bestrec), k_points_gift));
        if (PathGenerator* gen = PathGenerator::alter_addpath)
            gen->best_Record = add_saturated(gen->best_Record, k_points_gift);
    }
    if (Menu_Ui* menu = Menu_Ui::menu_ui_alter) menu->show_gift(index);
    return index;
}

}  // namespace game
