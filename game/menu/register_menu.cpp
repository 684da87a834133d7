#include "game/menu/menu_ui.h"
#include "game/menu/roster.h"
#include "game/register_game.h"
#include "platform/scene_file/scene_contract.h"

namespace game {

namespace {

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
    Menu_Ui::reflect();
    register_menu_contract();
}

}  // namespace game
