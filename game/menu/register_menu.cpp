/*
 * Publishes the menu to the engine in two ways: Menu_Ui's members go into the reflection registry
 * under string names, and the scene objects and tags the menu relies on go into the scene
 * contract. The contract half reads the roster table, so each character's frame, check mark and
 * lock image get rules from the same strings the roster holds. Both halves run from
 * register_menu_components, which register_game_components calls behind its run-once guard.
 */
#include "game/menu/menu_ui.h"
#include "game/menu/roster.h"
#include "game/register_game.h"
#include "platform/core/reflect.h"
#include "platform/scene_file/scene_contract.h"
#include "platform/ui/ui_slider.h"

namespace game {

namespace {

void register_menu_ui() {
    auto t = eng::registry().add<Menu_Ui>("Menu_Ui");
    // The quoted names are independent of the C++ identifiers. If a member is renamed, keep its
    // string, spelling included, or data that refers to the old name no longer finds it.
    t.field("stop_slide", &Menu_Ui::stop_slide)
        .field("Taptoplay", &Menu_Ui::Taptoplay)
        .field("Music", &Menu_Ui::Music)
        .field("Sound", &Menu_Ui::Sound)
        .field("Vibration", &Menu_Ui::Vibration)
        .field("internal_score", &Menu_Ui::internal_score)
        .field("suprise", &Menu_Ui::suprise)
        .field("Music_on", &Menu_Ui::Music_on)
        .field("Music_off", &Menu_Ui::Music_off)
        .field("Sound_on", &Menu_Ui::Sound_on)
        .field("Sound_off", &Menu_Ui::Sound_off)
        .field("Vibartion_on", &Menu_Ui::Vibartion_on)
        .field("Vibration_off", &Menu_Ui::Vibration_off)
        .field("Characters", &Menu_Ui::Characters)
        .field("player_ball", &Menu_Ui::player_ball)
        .field("slide", &Menu_Ui::slide)
        .field("tap_hand_tutorial", &Menu_Ui::tap_hand_tutorial)
        .field("options_open", &Menu_Ui::options_open)
        .field("ProgressMeter", &Menu_Ui::ProgressMeter)
        .field("emoji_provider_url", &Menu_Ui::emoji_provider_url);
    // The last fifteen or so names include every select_action string of the roster table, letter
    // for letter ("droid", "Lightwave_ball", "VLC"). A new character needs its operation added
    // here as well as its row there.
    t.op("StartGame", &Menu_Ui::StartGame)
        .op("Retry", &Menu_Ui::Retry)
        .op("load_game", &Menu_Ui::load_game)
        .op("options_close_open", &Menu_Ui::options_close_open)
        .op("close_slide", &Menu_Ui::close_slide)
        .op("third_slide", &Menu_Ui::third_slide)
        .op("emojipixels_ws", &Menu_Ui::emojipixels_ws)
        .op("Sound_on_off", &Menu_Ui::Sound_on_off)
        .op("Music_on_off", &Menu_Ui::Music_on_off)
        .op("Vibartion_on_off", &Menu_Ui::Vibartion_on_off)
        .op("Select_Character", &Menu_Ui::Select_Character)
        .op("BackToMMenu", &Menu_Ui::BackToMMenu)
        .op("droid", &Menu_Ui::droid)
        .op("black_ball", &Menu_Ui::black_ball)
        .op("football", &Menu_Ui::football)
        .op("basketball", &Menu_Ui::basketball)
        .op("ragbi", &Menu_Ui::ragbi)
        .op("eight_ball", &Menu_Ui::eight_ball)
        .op("Lightwave_ball", &Menu_Ui::Lightwave_ball)
        .op("redline_ball", &Menu_Ui::redline_ball)
        .op("Bee_ball", &Menu_Ui::Bee_ball)
        .op("gem_stone", &Menu_Ui::gem_stone)
        .op("Diamond", &Menu_Ui::Diamond)
        .op("heart", &Menu_Ui::heart)
        .op("VLC", &Menu_Ui::VLC)
        .op("ufo", &Menu_Ui::ufo)
        .op("Plane", &Menu_Ui::Plane)
        .op("InstallCharacter", &Menu_Ui::InstallCharacter);
}

// Everything the menu looks up by name, tag and child position.
void register_menu_contract() {
    // Held by reference so that the rules land in the shared contract; a plain auto would not bind
    // to that object.
    auto& c = eng::scene_contract();
    c.object("Options_btn", {"Animator"})
        .object("Character_panel", {"UiGroup"})
        .object("progress", {"UiGroup"})
        .object("Music", {"AudioSource"});
    // The five effect sources belong to the run's scene file, which states them itself.
    c.tag("frame", 16, 16).tag("lock", 14, 14).tag("chk_charactor", 15, 15);
    // The tag counts above follow from this table: fifteen frames plus k_back_frame give 16,
    // fifteen check marks give 15, and the fourteen entries with a lock give 14. Adding a
    // character means raising those numbers too.
    for (const roster::Entry& e : roster::entries()) {
        c.object(e.frame, {"UiGroup"}).object(e.check, {"UiGroup"});
        // The black ball is the one entry whose lock is nullptr, so it adds no lock rule. Every
        // other lock is stated twice, once with UiImage and once with UiGroup.
        if (e.lock) c.object(e.lock, {"UiImage"}).object(e.lock, {"UiGroup"});
    }
    // This frame belongs to no character, so the loop above does not cover it, and it has neither
    // a check mark nor a lock.
    c.object(roster::k_back_frame, {"UiGroup"});
}

}  // namespace

void register_menu_components() {
    register_menu_ui();
    register_menu_contract();
}

}  // namespace game
