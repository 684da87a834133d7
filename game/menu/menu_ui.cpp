// Menu_Ui: life cycle and menu flow (start, retry, reload, options, tutorial slide, progress
// meter, the artwork provider's page). The switches are in menu_settings.cpp, the roster in
// menu_roster.cpp.
#include "game/menu/menu_ui.h"

#include "game/chain/path_generator.h"
#include "game/level/pathmaker.h"
#include "game/player/player.h"
#include "game/state/pref_keys.h"
#include "game/state/records.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/core/time.h"
#include "platform/net/open_url.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_system.h"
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

void Menu_Ui::awake() {
    menu_ui_alter = this;
    // Every screen control ticks (the panel's background plays its own sound when it means
    // something: a tap on a locked character).
    if (auto* ui = eng::service<eng::UiSystem>())
        ui->on_press = [](eng::UiButton& b) {
            if (b.bound_to("locked_frame_tapped")) return;
            if (Menu_Ui* m = menu_ui_alter) m->play_click();
        };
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

void Menu_Ui::update() {
    // Before the run starts the meter is left as the scene has it.
    if (!StartgameBool || !ProgressMeter) return;
    // Once finished it stays full: the ball flies on past the finish point afterwards.
    if (PathGenerator* gen = PathGenerator::alter_addpath; gen && gen->LevelFinished) {
        ProgressMeter->set_value(1.f);
        return;
    }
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
    if (PathGenerator* gen = PathGenerator::alter_addpath) keep_total_after_loss(gen->Score_record, gen->best_Record);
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
    // The slide opens once a load. Routines started in the first frames of the run are still
    // pending when a quick player has already closed it; they must not open it again.
    if (stop_slide && !slide_shown_) third_slide();
}

void Menu_Ui::third_slide() {
    if (!stop_slide) return;
    if (Player* p = Player::Player_alter) p->set_enabled(false);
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
    slide_open_ = true;
    slide_shown_ = true;
}

void Menu_Ui::close_slide() {
    // Only an open slide closes: a second tap on its button while it slides away does nothing.
    if (!slide_open_) return;
    slide_open_ = false;
    stop_slide = false;
    start_routine(backward_silde_anim(0.3f));
    if (stored(keys::third_slide) == 1)
        if (Player* p = Player::Player_alter) p->set_enabled(true);
}

eng::Routine Menu_Ui::backward_silde_anim(float timer) {
    co_await eng::wait_seconds(timer);
    if (slide_open_) co_return;  // opened again meanwhile: the run stays stopped under it
    if (auto* anim = component_of<eng::Animator>(slide)) anim->play("tap_slide_help_back");
    stop_slide = true;
    co_await eng::wait_seconds(0.3f);
    if (slide_open_) co_return;
    if (stored(keys::third_slide) == 1) {
        if (Player* p = Player::Player_alter) p->set_enabled(true);
        if (PathGenerator* gen = PathGenerator::alter_addpath) gen->ShiftSpeed = 6;
    }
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

void Menu_Ui::reflect() {
    auto t = eng::registry().add<Menu_Ui>("Menu_Ui");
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
        .field("emoji_provider_url", &Menu_Ui::emoji_provider_url)
        .field("gift_card", &Menu_Ui::gift_card)
        .field("gift_picture", &Menu_Ui::gift_picture)
        .field("gift_name", &Menu_Ui::gift_name)
        .field("locked_hint", &Menu_Ui::locked_hint)
        .field("retry_title", &Menu_Ui::retry_title)
        .field("retry_face", &Menu_Ui::retry_face)
        .field("click_audio", &Menu_Ui::click_audio)
        .field("cheer_audio", &Menu_Ui::cheer_audio);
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
        .op("InstallCharacter", &Menu_Ui::InstallCharacter)
        .op("locked_frame_tapped", &Menu_Ui::locked_frame_tapped);
}

}  // namespace game
