// Menu_Ui: the character roster. Which frames accept input and which locks are white are
// worked out from the store at every scene load and stay so until the next one; selecting a
// character stores it and installs it on the head ball at once.
#include <string_view>
#include <vector>

#include "game/effects/droid.h"
#include "game/menu/gift.h"
#include "game/menu/menu_ui.h"
#include "game/menu/roster.h"
#include "game/player/player.h"
#include "game/state/character_index.h"
#include "game/state/pref_keys.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace game {

namespace {

int stored(const char* key) { return eng::prefs().get_int(key); }

// The first match wins, and null means no match. The setters below accept null, so a frame or lock
// absent from the scene just skips its step.
eng::GameObject* named(const std::vector<eng::GameObject*>& objs, std::string_view name) {
    for (eng::GameObject* o : objs)
        if (o->name() == name) return o;
    return nullptr;
}

eng::UiGroup* group_of(eng::GameObject* obj) { return obj ? obj->get_component<eng::UiGroup>() : nullptr; }

void set_accepts_input(eng::GameObject* obj, bool on) {
    if (auto* g = group_of(obj)) g->set_accepts_input(on);
}

void set_interactable(eng::GameObject* obj, bool on) {
    if (auto* g = group_of(obj)) g->interactable = on;
}

void set_lock_colour(eng::GameObject* obj, const eng::Color& c) {
    if (!obj) return;
    if (auto* img = obj->get_component<eng::UiImage>()) img->set_color(c);
}

// The head ball's installed character: its first child not already on its way out.
eng::GameObject* installed_character(eng::GameObject* ball) {
    if (!ball) return nullptr;
    // A destroyed character can still be listed as a child for a while. Without the pending test,
    // a second install could pick the outgoing model again and leave the newer one in place.
    for (int i = 0; i < ball->child_count(); ++i)
        if (eng::GameObject* c = ball->child(i); c && !c->pending_destroy()) return c;
    return nullptr;
}

// Climbs from the component's own object through its parents, so a component on root itself counts
// as well as one on a grandchild.
bool inside(const eng::Component* c, const eng::GameObject* root) {
    if (!c || !root) return false;
    for (const eng::GameObject* o = c->game_object(); o; o = o->parent())
        if (o == root) return true;
    return false;
}

}  // namespace

void Menu_Ui::reset_unlock_seen_flags() {
    // The flags are cleared only while the stored best is 0; with any other value they keep what
    // select() wrote.
    if (stored(keys::bestrec) != 0) return;
    eng::Prefs::Batch together(eng::prefs());  // one write of the file, not fifteen
    for (int n = 1; n <= 15; ++n) eng::prefs().set_int(keys::chk(n), 0);
}

void Menu_Ui::apply_roster_unlock_state() {
    using namespace roster;
    const std::vector<eng::GameObject*> frames = scene().find_with_tag("frame");
    const std::vector<eng::GameObject*> locks = scene().find_with_tag("lock");
    auto all_frames_off = [&] {
        for (eng::GameObject* f : frames) set_accepts_input(f, false);
    };
    auto all_locks = [&](const eng::Color& c) {
        for (eng::GameObject* l : locks) set_lock_colour(l, c);
    };
    auto show_marker = [&] {
        if (suprise)
            if (auto* img = suprise->get_component<eng::UiImage>()) img->set_enabled(true);
    };
    const char* black_frame = entry(character::k_black_ball)->frame;
    const char* droid_frame = entry(character::k_droid)->frame;

    // Block A: hardly any points yet, only the plain ball.
    if (stored(keys::bestrec) <= 4) {
        all_frames_off();
        set_interactable(named(frames, black_frame), true);
        set_accepts_input(named(frames, black_frame), true);
        set_accepts_input(named(frames, k_back_frame), true);
        all_locks(k_lock_dark);
    }

    // Block B: the tutorial has been seen, the droid is unlocked.
    if (stored(keys::third_slide) == 1) {
        if (stored(keys::chk(1)) == 0) show_marker();
        all_frames_off();
        set_accepts_input(named(frames, black_frame), true);
        set_accepts_input(named(frames, droid_frame), true);
        set_accepts_input(named(frames, k_back_frame), true);
        all_locks(k_lock_dark);
        set_lock_colour(named(locks, entry(character::k_droid)->lock), k_lock_white);
    }

    // Block C: the level band.
    const auto band = band_for_level(stored(keys::cur_lvl_txt));
    if (!band) {
        open_always_available();
        return;
    }
    if (stored(keys::chk(band->flag)) == 0) show_marker();
    all_frames_off();
    for (const Entry& e : entries()) {
        if (e.unlock_level > band->first) continue;
        eng::GameObject* f = named(frames, e.frame);
        set_accepts_input(f, true);
        if (band->interactable) set_interactable(f, true);
    }
    set_accepts_input(named(frames, k_back_frame), true);

    const eng::GameObject* vlc_lock = named(locks, entry(character::k_vlc)->lock);
    if (band->first == 150) {
        for (eng::GameObject* l : locks)
            if (auto* g = group_of(l)) g->alpha = 1;
        all_locks(k_lock_dark);
    } else if (band->first >= 165) {
        set_lock_colour(named(locks, entry(character::k_vlc)->lock), k_lock_dark);
    } else {
        all_locks(k_lock_dark);
    }
    for (const Entry& e : entries()) {
        if (!e.lock || e.unlock_level > band->first) continue;
        eng::GameObject* l = named(locks, e.lock);
        // In the VLC band its own lock stays dark although its frame takes input.
        if (band->first == 150 && l == vlc_lock) continue;
        set_lock_colour(l, k_lock_white);
    }
    open_always_available();
}

// The droid, which every new player wears from the first load, and the rewarded ad's gifts
// are open whatever the progress: a character the player has must never show as locked.
void Menu_Ui::open_always_available() {
    const std::vector<eng::GameObject*> frames = scene().find_with_tag("frame");
    const std::vector<eng::GameObject*> locks = scene().find_with_tag("lock");
    for (const roster::Entry& e : roster::entries()) {
        if (e.index != character::k_droid && !character_gifted(e.index)) continue;
        eng::GameObject* f = named(frames, e.frame);
        set_accepts_input(f, true);
        set_interactable(f, true);
        if (e.lock) set_lock_colour(named(locks, e.lock), roster::k_lock_white);
        // A gift's caption no longer names the level it would have opened at.
        if (e.index != character::k_droid && f) {
            for (eng::Transform* c : f->transform().children()) {
                const std::string& n = c->game_object()->name();
                if (n.size() < 8 || n.compare(n.size() - 8, 8, "_caption") != 0) continue;
                if (auto* t = c->game_object()->get_component<eng::UiText>()) t->set_text(roster::k_gift_caption);
            }
        }
    }
}

// Hides every mark before showing one, so at most one is visible. A name that matches no mark
// leaves them all hidden.
void Menu_Ui::show_check_mark(const char* name) {
    const std::vector<eng::GameObject*> marks = scene().find_with_tag("chk_charactor");
    for (eng::GameObject* m : marks)
        if (auto* g = group_of(m)) {
            g->alpha = 0;
            g->interactable = false;
            g->set_accepts_input(false);
        }
    if (auto* g = group_of(named(marks, name))) {
        g->alpha = 1;
        g->interactable = true;
        g->set_accepts_input(true);
    }
}

// Shows the panel and hides the start button; BackToMMenu reverses both. Input is switched along
// with alpha so that the hidden button does not take taps meant for the panel.
void Menu_Ui::Select_Character() {
    if (auto* panel = group_of(scene().find("Character_panel"))) {
        panel->set_accepts_input(true);
        panel->alpha = 1;
        panel->interactable = true;
    }
    if (Taptoplay && !Taptoplay->pending_destroy())
        if (auto* g = group_of(Taptoplay)) {
            g->alpha = 0;
            g->set_accepts_input(false);
        }
}

void Menu_Ui::BackToMMenu() {
    if (auto* panel = group_of(scene().find("Character_panel"))) {
        panel->set_accepts_input(false);
        panel->alpha = 0;
        panel->interactable = false;
    }
    if (Taptoplay && !Taptoplay->pending_destroy())
        if (auto* g = group_of(Taptoplay)) {
            g->alpha = 1;
            g->set_accepts_input(true);
        }
}

// The index is stored before the routine starts, because InstallCharacter reads its choice from
// the store. Two picks in one frame start two routines, and both install the later pick. An index
// outside the roster changes nothing, and a flag of 0 means the character has no seen flag to set.
void Menu_Ui::select(int character_index) {
    const roster::Entry* e = roster::entry(character_index);
    if (!e) return;
    eng::prefs().set_int(keys::ch_indx, e->index);
    if (e->flag) eng::prefs().set_int(keys::chk(e->flag), 1);
    start_routine(InstallCharacter());
}

// Whether a character can be picked is decided by the input state of its frame; these entries only
// pass its index on.
void Menu_Ui::droid() { select(character::k_droid); }
void Menu_Ui::black_ball() { select(character::k_black_ball); }
void Menu_Ui::football() { select(character::k_football); }
void Menu_Ui::basketball() { select(character::k_basketball); }
void Menu_Ui::ragbi() { select(character::k_ragbi); }
void Menu_Ui::eight_ball() { select(character::k_eight_ball); }
void Menu_Ui::Lightwave_ball() { select(character::k_lightwave); }
void Menu_Ui::redline_ball() { select(character::k_redline); }
void Menu_Ui::Bee_ball() { select(character::k_bee); }
void Menu_Ui::gem_stone() { select(character::k_gem_stone); }
void Menu_Ui::Diamond() { select(character::k_diamond); }
void Menu_Ui::heart() { select(character::k_heart); }
void Menu_Ui::VLC() { select(character::k_vlc); }
void Menu_Ui::ufo() { select(character::k_ufo); }
void Menu_Ui::Plane() { select(character::k_plane); }

// Works in two stages, each after the end of a frame: first the models are swapped, then Player is
// bound to the new one. The first wait also keeps Player from being read while awake, which starts
// this routine, is still running.
eng::Routine Menu_Ui::InstallCharacter() {
    co_await eng::end_of_frame();
    const roster::Entry* e = roster::entry(stored(keys::ch_indx));
    if (!e) co_return;  // an index from outside the roster installs nothing
    Player* player = Player::Player_alter;
    if (!player || !player->BallPlayer) co_return;
    eng::GameObject* ball = player->BallPlayer;
    eng::Renderer* body = player_ball ? player_ball->get_component<eng::Renderer>() : nullptr;

    // Removes the installed character and every Player reference into it, so nothing keeps
    // driving an animator that is on its way out.
    auto remove_installed = [&] {
        eng::GameObject* old = installed_character(ball);
        if (!old) return;
        // Only references that lie inside the outgoing character are cleared; one that points
        // elsewhere is kept.
        if (inside(player->Plr_ball_child_anim, old)) player->Plr_ball_child_anim = nullptr;
        if (inside(player->Plr_ball_child_anim_1, old)) player->Plr_ball_child_anim_1 = nullptr;
        if (inside(player->DroidComponent, old)) player->DroidComponent = nullptr;
        scene().destroy(old);
    };

    // A negative slot means the character has no template: the head ball's own body is its look,
    // so the body is shown and nothing is spawned.
    if (e->slot < 0) {
        if (body) body->set_enabled(true);
        remove_installed();
        show_check_mark(e->check);
        co_return;
    }
    // The template is looked up before anything is hidden or removed, so an empty slot leaves the
    // present character in place. The slot must be below k_character_slots, as this indexing has
    // no range check.
    const eng::Template* tmpl = Characters[static_cast<size_t>(e->slot)];
    if (!tmpl) {
        eng::log_error("Menu_Ui: no character template in slot " + std::to_string(e->slot));
        co_return;
    }
    if (body) body->set_enabled(false);
    remove_installed();
    eng::GameObject* model = scene().instantiate(tmpl, e->spawn_position, eng::euler(e->spawn_rotation));
    model->transform().set_parent(&ball->transform(), true);
    // Position and scale are relative to the head ball, so they are set after the model has been
    // parented to it.
    model->transform().set_local_position(e->local_position);
    model->transform().set_local_scale(eng::Vec3{e->local_scale});
    show_check_mark(e->check);
    if (e->binding == roster::Binding::None) co_return;

    // Bind once the replaced character has left the head ball's children.
    co_await eng::end_of_frame();
    // Another pick during the wait may have replaced this model; binding it then would give Player
    // the animators of a character on its way out.
    if (model->pending_destroy() || !player->BallPlayer) co_return;
    // The droid is driven by two animators, on its first two children, plus its own component.
    // Other bound characters use one animator on the model itself and leave the remaining two
    // references as remove_installed left them.
    if (e->binding == roster::Binding::Droid) {
        player->Plr_ball_child_anim = model->child(0) ? model->child(0)->get_component<eng::Animator>() : nullptr;
        player->Plr_ball_child_anim_1 = model->child(1) ? model->child(1)->get_component<eng::Animator>() : nullptr;
        player->DroidComponent = model->get_component_in_children<game::droid>(true);
    } else {
        player->Plr_ball_child_anim = model->get_component<eng::Animator>();
    }
}

}  // namespace game
