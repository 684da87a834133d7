// Menu_Ui: the sound, music and vibration switches and the graphics quality.
#include "game/menu/menu_ui.h"
#include "game/state/pref_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs.h"
#include "platform/render/quality_settings.h"
#include "platform/ui/ui_image.h"

namespace game {

namespace {

// The sources under the sound switch, in the order they are switched: the run's five, then
// the menu's own (the click of the controls, the cheer of a gift or a new best).
constexpr const char* k_effect_sources[] = {"Gain_catch", "Ball_explotion", "Jump", "Gate", "Lose", "Click", "Cheer"};
constexpr const char* k_music_source = "Music";

// A missing button or image is passed over, so a switch still changes its state when there is no
// picture to update.
void set_picture(eng::GameObject* button, eng::Sprite picture) {
    if (!button) return;
    if (auto* img = button->get_component<eng::UiImage>()) img->sprite = picture;
}

}  // namespace

void Menu_Ui::load_switches() {
    auto& p = eng::prefs();
    if (firstPlay == 1) {
        snd = p.get_int(keys::snd);
        msc = p.get_int(keys::msc);
        vib = p.get_int(keys::vib);
        return;
    }
    // Before the first run only a switch never stored gets its default (on): a choice made in
    // the menu before the first run (a mute, above all) is the player's and stays.
    auto load_or_default = [&](const char* key, int& field) {
        if (p.has_key(key)) {
            field = p.get_int(key);
        } else {
            field = 1;
            p.set_int(key, 1);
        }
    };
    load_or_default(keys::vib, vib);
    load_or_default(keys::snd, snd);
    load_or_default(keys::msc, msc);
}

// The two tests split the range between 1023 and 1024 MB: a figure of 1023 selects level 1 and
// 1024 selects level 2.
void Menu_Ui::choose_graphics_quality() {
    // The figure is the driver's, or QualitySettings' stated fallback when it says nothing.
    if (eng::QualitySettings::graphics_memory_mb() <= 1023) eng::QualitySettings::set_quality_level(1, true);
    if (eng::QualitySettings::graphics_memory_mb() > 1023) eng::QualitySettings::set_quality_level(2, true);
}

// The sources are looked up by name on each call, and one that is missing or has no AudioSource is
// skipped without stopping the rest.
void Menu_Ui::set_effect_sources_muted(bool muted) {
    for (const char* name : k_effect_sources)
        if (eng::GameObject* obj = scene().find(name))
            if (auto* src = obj->get_component<eng::AudioSource>()) src->set_mute(muted);
}

void Menu_Ui::set_music_muted(bool muted) {
    if (eng::GameObject* obj = scene().find(k_music_source))
        if (auto* src = obj->get_component<eng::AudioSource>()) src->set_mute(muted);
}

void Menu_Ui::apply_sound_and_music_switches() {
    // Only exactly 1 is on here; any other stored value starts muted.
    set_picture(Sound, snd == 1 ? Sound_on : Sound_off);
    set_effect_sources_muted(snd != 1);
    set_picture(Music, msc == 1 ? Music_on : Music_off);
    set_music_muted(msc != 1);
    // The vibration button shows what the switch really is, as the game acts on it.
    set_picture(Vibration, vib == 1 ? Vibartion_on : Vibration_off);
}

// Any non-zero state turns to 0, and 0 turns to 1. After one tap the value is therefore 0 or 1
// whatever was stored: a 2 becomes 0, then 1.
void Menu_Ui::Sound_on_off() {
    if (snd != 0) {
        set_picture(Sound, Sound_off);
        set_effect_sources_muted(true);
        snd = 0;
    } else {
        set_picture(Sound, Sound_on);
        snd = 1;
        set_effect_sources_muted(false);
    }
    eng::prefs().set_int(keys::snd, snd);
}

void Menu_Ui::Music_on_off() {
    if (msc != 0) {
        set_picture(Music, Music_off);
        set_music_muted(true);
        msc = 0;
    } else {
        set_picture(Music, Music_on);
        set_music_muted(false);
        msc = 1;
    }
    eng::prefs().set_int(keys::msc, msc);
}

// There is no source to mute here, so the switch consists of the picture, vib and the stored
// value.
void Menu_Ui::Vibartion_on_off() {
    if (vib != 0) {
        set_picture(Vibration, Vibration_off);
        vib = 0;
    } else {
        set_picture(Vibration, Vibartion_on);
        vib = 1;
    }
    eng::prefs().set_int(keys::vib, vib);
}

}  // namespace game
