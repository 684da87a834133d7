// Menu_Ui: what the player is told and hears beyond the menu flow itself: the click of every
// screen control, the rewarded ad's gift, why a character is still locked, and a new best.
#include <string>
#include <vector>

#include "game/menu/gift.h"
#include "game/menu/menu_ui.h"
#include "game/menu/roster.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/particle_system.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_tree.h"

namespace game {

namespace {

// What the player calls each character, by index.
constexpr const char* k_titles[] = {"DROID", "BLACK BALL", "FOOTBALL", "BASKETBALL", "RUGBY BALL",
                                    "8-BALL", "LIGHTWAVE", "REDLINE", "BEE BALL", "GEM STONE",
                                    "DIAMOND", "HEART", "CONE", "UFO", "PLANE"};

constexpr float k_card_seconds = 3.f;
constexpr float k_hint_seconds = 1.6f;
constexpr float k_fade_seconds = 0.35f;

void play(eng::GameObject* obj) {
    if (!obj) return;
    if (auto* src = obj->get_component<eng::AudioSource>()) src->play();
}

void set_text(eng::GameObject* obj, const std::string& text) {
    if (!obj) return;
    if (auto* t = obj->get_component<eng::UiText>()) t->set_text(text);
}

}  // namespace

void Menu_Ui::play_click() { play(click_audio); }

eng::Routine Menu_Ui::show_for(eng::GameObject* card, float seconds, uint64_t generation) {
    auto* g = card ? card->get_component<eng::UiGroup>() : nullptr;
    if (!g) co_return;
    uint64_t& current = card == gift_card ? gift_shows_ : hint_shows_;
    g->alpha = 1;
    // Game time: a card shown under a full-screen ad (the game is paused) waits for it.
    co_await eng::wait_seconds(seconds);
    for (float t = 0; t < k_fade_seconds && current == generation; t += eng::time().delta_time()) {
        g->alpha = 1.f - t / k_fade_seconds;
        co_await eng::next_frame();
    }
    if (current == generation) g->alpha = 0;
}

void Menu_Ui::show_gift(int character_index) {
    const roster::Entry* e = roster::entry(character_index);
    if (e) {
        apply_roster_unlock_state();  // the frame opens at once, not at the next load
        if (suprise)
            if (auto* img = suprise->get_component<eng::UiImage>()) img->set_enabled(true);
        if (gift_picture)
            if (auto* pic = gift_picture->get_component<eng::UiImage>()) {
                eng::GameObject* lock = e->lock ? scene().find_including_inactive(e->lock) : nullptr;
                auto* lock_img = lock ? lock->get_component<eng::UiImage>() : nullptr;
                if (lock_img) pic->sprite = lock_img->sprite;
            }
        set_text(gift_name, std::string(k_titles[character_index]) + " is yours!");
    } else {
        if (gift_picture)
            if (auto* pic = gift_picture->get_component<eng::UiImage>()) pic->sprite = eng::Sprite{0x1F3C6};  // trophy
        set_text(gift_name, "+" + std::to_string(k_points_gift) + " on your total!");
    }
    play(cheer_audio);
    start_routine(show_for(gift_card, k_card_seconds, ++gift_shows_));
}

void Menu_Ui::explain_locked(int character_index) {
    const roster::Entry* e = roster::entry(character_index);
    if (!e || character_unlocked(character_index)) return;
    if (locked_hint) set_text(locked_hint->child(0), "Reach level " + std::to_string(e->unlock_level) + " to unlock");
    play_click();
    start_routine(show_for(locked_hint, k_hint_seconds, ++hint_shows_));
}

void Menu_Ui::locked_frame_tapped() {
    // The touch that pressed the panel's background ended this frame.
    const eng::Touch* touch = nullptr;
    for (const eng::Touch& t : eng::input().touches())
        if (t.phase == eng::TouchPhase::Ended) touch = &t;
    if (!touch) return;
    for (const eng::UiNode& n : eng::collect_ui(scene())) {
        if (!n.object->compare_tag("frame") || !n.layout.screen().contains(touch->position)) continue;
        for (const roster::Entry& e : roster::entries())
            if (n.object->name() == e.frame) explain_locked(e.index);
        return;
    }
}

void Menu_Ui::celebrate_new_best() {
    set_text(retry_title, "NEW BEST!");
    if (retry_face)
        if (auto* img = retry_face->get_component<eng::UiImage>()) img->sprite = eng::Sprite{0x1F973};  // party face
    play(cheer_audio);
    // The level-complete confetti, for a run that beat everything before it.
    if (eng::GameObject* cards = scene().find_including_inactive("cards"))
        for (int i = 0; i < cards->child_count(); ++i)
            if (eng::GameObject* c = cards->child(i))
                if (auto* ps = c->get_component<eng::ParticleSystem>()) ps->play();
}

}  // namespace game
