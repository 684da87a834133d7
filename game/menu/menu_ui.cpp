// Menu_Ui: life cycle and menu flow (start, retry, reload, options, tutorial slide, progress
// meter, the artwork provider's page). The switches are in menu_settings.cpp, the roster in
// menu_roster.cpp.
#include "game/menu/menu_ui.h"

#include <algorithm>

#include "game/chain/path_generator.h"
#include "game/level/pathmaker.h"
#include "game/player/player.h"
#include "game/state/pref_keys.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/net/open_url.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"

namespace game {

// Null until the first awake; each later menu replaces it in its own awake.
Menu_Ui* Menu_Ui::menu_ui_alter = nullptr;

namespace {

int stored(const char* key) { return eng::prefs().get_int(key); }

template <class T>
T* component_of(eng::GameObject* obj) {
    return obj ? obj->get_component<T>() : nullptr;
}

}  // namespace

// The order matters: load_switches depends on firstPlay, and the roster state depends on the seen
// flags having been reset. InstallCharacter can start before the roster state is worked out
// because it waits for the end of the frame.
void Menu_Ui::awake() {
    menu_ui_alter = this;
    StartgameBool = false;
    firstPlay = stored(keys::frsply);
    reset_unlock_seen_flags();
    load_switches();
    choose_graphics_quality();
    start_routine(InstallCharacter());
    apply_roster_unlock_state();
}

void Menu_Ui::start() {
    show_notification_thrid = true;
    apply_sound_and_music_switches();
    stop_slide = true;
}

// The meter shows the share of the starting distance already covered: with 200 at the start and 50
// left, 1 - 50 / 200 gives 0.75. The test on distance also prevents a division by zero.
void Menu_Ui::update() {
    // Before the run starts the meter is left as the scene has it.
    if (!StartgameBool || !ProgressMeter) return;
    // A finish point already at the head ball when the run started counts as reached.
    ProgressMeter->set_value(distance > 0 ? 1.f - CalculateDistance() / distance : 1.f);
}

// The camera is eased only before the run starts, whether or not the tutorial has been seen. Once
// third_slide is stored, the tutorial part is no longer reached.
void Menu_Ui::late_update() {
    if (stored(keys::third_slide) != 0) {
        if (!StartgameBool) ease_menu_camera();
        return;
    }
    if (StartgameBool) {
        // Tutorial pending: one routine per frame until the first one opens the slide.
        if (stored(keys::bestrec) <= 5) {
            if (auto* hand = component_of<eng::Animator>(tap_hand_tutorial)) hand->play("hand");
            start_routine(tap_to_control());
        }
        return;
    }
    ease_menu_camera();
}

// Moves only x towards 0 and keeps y and z. Each frame covers delta time times 8 of what is left,
// about 0.13 at 60 frames a second, so the movement slows as it nears the middle.
void Menu_Ui::ease_menu_camera() {
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    eng::Transform& t = cam->transform();
    const eng::Vec3 p = t.position();
    t.set_position(eng::lerp(p, eng::Vec3{0, p.y, p.z}, eng::time().delta_time() * 8.f));
}

void Menu_Ui::StartGame() {
    if (Taptoplay) scene().destroy(Taptoplay);
    if (auto* text = component_of<eng::UiText>(internal_score)) text->set_enabled(true);
    StartgameBool = true;
    if (Player* p = Player::Player_alter) p->Camfix = false;
    if (Player* p = component_of<Player>(scene().find("Player"))) p->AllowToRoll = true;
    PathGenerator* gen = PathGenerator::alter_addpath;
    if (gen) gen->Score_record = 0;
    firstPlay = 1;
    // From the next load on, this makes load_switches read the stored switches instead of setting
    // them all to on.
    eng::prefs().set_int(keys::frsply, 1);
    if (gen && gen->AirSpeed) gen->AirSpeed->play();
    // Measured once as the full length for the meter; update divides by it for the rest of the
    // run.
    distance = CalculateDistance();
    if (ProgressMeter)
        if (auto* group = component_of<eng::UiGroup>(ProgressMeter->game_object()->parent())) group->alpha = 1;
}

void Menu_Ui::Retry() {
    // The higher figure is kept, so a run of 12 against a best of 30 stores 30. It is written
    // before the reload because awake reads bestrec for the seen flags and the roster.
    if (PathGenerator* gen = PathGenerator::alter_addpath)
        eng::prefs().set_int(keys::bestrec, std::max(gen->Score_record, gen->best_Record));
    scene().request_load("Game");
}

// Reloads the scene without storing the score, unlike Retry.
void Menu_Ui::load_game() { scene().request_load("Game"); }

void Menu_Ui::options_close_open() {
    auto* anim = component_of<eng::Animator>(scene().find("Options_btn"));
    // The flag alone decides the direction, and it flips even when the button has no animator.
    if (options_open != 0) {
        options_open = 0;
        if (anim) anim->play("options_new_anim_back");
    } else {
        options_open = 1;
        if (anim) anim->play("options_new_anim");
    }
}

// This is the straight line between the two points, not the length of the track. When any part is
// missing the result is 0, which update shows as a full meter if it happens at the start of the
// run.
float Menu_Ui::CalculateDistance() const {
    auto* builder = PathMakerDll::pathmaker::pathmaker_alter;
    Player* player = Player::Player_alter;
    if (!builder || !builder->Finishpoint || !player || !player->BallPlayer) return 0.f;
    return eng::distance(builder->Finishpoint->position(), player->BallPlayer->transform().position());
}

eng::Routine Menu_Ui::tap_to_control() {
    co_await eng::wait_seconds(1.5f);
    if (auto* hand = component_of<eng::Animator>(tap_hand_tutorial)) hand->set_enabled(false);
    // Tested after the wait, because another routine may have opened the slide in the meantime.
    if (stop_slide) third_slide();
}

void Menu_Ui::third_slide() {
    if (!stop_slide) return;
    if (Player* p = Player::Player_alter) p->set_enabled(false);
    // Stops late_update from starting further tutorial routines and, at the next scene load, opens
    // the droid in the roster.
    eng::prefs().set_int(keys::third_slide, 1);
    if (auto* anim = component_of<eng::Animator>(slide)) {
        anim->play("tap_slide_help");
        anim->set_speed(3);
    }
    if (slide)
        if (auto* text = component_of<eng::UiText>(slide->child(0))) text->set_enabled(true);
    set_progress_alpha(0);
    if (auto* img = component_of<eng::UiImage>(tap_hand_tutorial)) img->set_enabled(false);
    stop_slide = false;
}

// Clearing stop_slide keeps the slide from being opened again until backward_silde_anim sets it
// back.
void Menu_Ui::close_slide() {
    stop_slide = false;
    start_routine(backward_silde_anim(0.3f));
    if (stored(keys::third_slide) == 1)
        if (Player* p = Player::Player_alter) p->set_enabled(true);
}

// With the 0.3 passed by close_slide, the closing animation starts after 0.3 seconds, and the
// shift speed and progress meter follow at about 0.6.
eng::Routine Menu_Ui::backward_silde_anim(float timer) {
    co_await eng::wait_seconds(timer);
    if (auto* anim = component_of<eng::Animator>(slide)) anim->play("tap_slide_help_back");
    stop_slide = true;
    co_await eng::wait_seconds(0.3f);
    if (stored(keys::third_slide) == 1) {
        if (Player* p = Player::Player_alter) p->set_enabled(true);
        if (PathGenerator* gen = PathGenerator::alter_addpath) gen->ShiftSpeed = 6;
    }
    // start sets this flag to true, so the slide stays active unless something changes the flag.
    if (!show_notification_thrid && slide) slide->set_active(false);
    set_progress_alpha(1);
}

// Changes alpha only, so the meter keeps its value while hidden; without a "progress" object
// nothing happens.
void Menu_Ui::set_progress_alpha(float a) {
    if (auto* group = component_of<eng::UiGroup>(scene().find("progress"))) group->alpha = a;
}

void Menu_Ui::emojipixels_ws() { open_artwork_page(emoji_provider_url); }

void Menu_Ui::open_artwork_page(const std::string& url) {
    // open_url refuses anything but an http or https address.
    eng::open_url(url);
}

}  // namespace game
