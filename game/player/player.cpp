/*
 * Runs the tap-steered ball, the scrolling track and the trailing camera from one component's
 * frame callbacks. A tap during a run sets AllowToRoll, and from then on update refreshes Shift
 * and the side limits, steps the ball, and scrolls the track last because that step reads Shift.
 * The camera works separately in late_update, after the ball has moved, using the offset that
 * ballpos stores. Camfix holds it still until that flag is cleared.
 */
#include "game/player/player.h"

#include "game/chain/path_generator.h"
#include "game/level/pathmaker.h"
#include "game/menu/menu_ui.h"
#include "game/player/steering_table.h"
#include "game/state/pref_keys.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"

namespace game {

Player* Player::Player_alter = nullptr;

// Publishes the instance before start runs; a later Player that wakes replaces it.
void Player::awake() {
    Player_alter = this;
    PlayerComponent = get_component<Player>();
}

void Player::start() {
    invoke("ballpos", 0.5f);
    Camfix = true;
    if (BallPlayer) {
        ball_palyer_rig = BallPlayer->get_component<eng::Rigidbody>();
        ball_player_coll = BallPlayer->get_component<eng::SphereCollider>();
    }
    MCamera = eng::Camera::main();
}

void Player::update() {
    // A tap flips the side once, however many fingers touched down this frame. Touches that
    // pressed a screen control are not taps.
    Menu_Ui* menu = Menu_Ui::menu_ui_alter;
    // Without a menu or a started run taps are ignored, but a ball already rolling keeps rolling.
    if (menu && menu->StartgameBool && eng::input().any_touch_began()) {
        AllowToRoll = true;
        // The value goes 0, 1, 2, 1, 2: the first tap steers toward +x, and 0 never returns.
        MoveBallLeftRight = MoveBallLeftRight + 1 >= 3 ? 1 : MoveBallLeftRight + 1;
    }
    if (!AllowToRoll) return;

    const float dt = eng::time().delta_time();
    // With ShiftSpeed 3 and a 0.02 s frame, Shift is 0.06. Without a generator the previous
    // distance stays in use.
    if (PathGenerator* gen = PathGenerator::alter_addpath) Shift = gen->ShiftSpeed * dt;

    const SteeringRow row = steering_row(eng::prefs().get_int(keys::ch_indx));
    // A row without a bound leaves both limits as they were.
    if (row.bound) {
        right_amount = *row.bound;
        left_amount = -*row.bound;
    }

    // Each limit is tested before the step, so the ball may pass it by part of one step and then
    // stops.
    if (BallPlayer) {
        eng::Transform& ball = BallPlayer->transform();
        const float x = ball.position().x;
        // The step is this object's right axis taken in the head ball's own axes.
        if (MoveBallLeftRight == 1 && x < right_amount) {
            ball.translate(transform().right() * TranslateSpeed * dt, eng::Space::Self);
            if (row.toward_plus_x && Plr_ball_child_anim) Plr_ball_child_anim->play(row.toward_plus_x);
        }
        if (MoveBallLeftRight == 2 && x > left_amount) {
            ball.translate(-transform().right() * TranslateSpeed * dt, eng::Space::Self);
            if (row.toward_minus_x && Plr_ball_child_anim) Plr_ball_child_anim->play(row.toward_minus_x);
        }
    }

    IPath_collector_trasnlate();
}

void Player::IPath_collector_trasnlate() {
    auto* builder = PathMakerDll::pathmaker::pathmaker_alter;
    if (!builder) return;
    // Each piece moves along its own backward axis, the vector taken in its own axes: pieces
    // and the turned hoops alike flow toward -z.
    auto scroll = [this](eng::GameObject* obj) {
        // The lists may hold null entries or objects already marked for destruction; both are
        // skipped.
        if (!obj || obj->pending_destroy()) return;
        eng::Transform& t = obj->transform();
        t.translate(-t.forward() * Shift, eng::Space::Self);
    };
    for (eng::GameObject* piece : builder->_path) scroll(piece);
    for (eng::GameObject* hoop : builder->collectorlst) scroll(hoop);
}

void Player::late_update() {
    // _offsetCam is zero until ballpos has run, so clearing Camfix earlier would pull the camera
    // into the ball.
    if (Camfix || !MCamera || !BallPlayer) return;
    eng::Transform& cam = MCamera->transform();
    const eng::Vec3 target = BallPlayer->transform().position() + _offsetCam;
    const float t = eng::time().delta_time() * TranslateSpeed;
    // A long frame lands exactly on the target rather than a rounding error short of it.
    cam.set_position(t >= 1.f ? target : eng::lerp(cam.position(), target, t));
}

void Player::ballpos() {
    if (!BallPlayer || !MCamera) return;
    const eng::Vec3 ball = BallPlayer->transform().position();
    // Sharing the ball's x makes the sideways offset zero. With the ball at height 0.5 and
    // camera_Up_look 3, the vertical offset is 2.5.
    const eng::Vec3 target{ball.x, camera_Up_look, MCamera->transform().position().z + camera_behind_ball_z};
    _offsetCam = target - ball;
}

void Player::reflect() {
    // start schedules ballpos by this same string, so the two names must change together.
    eng::registry()
        .add<Player>("Player")
        .field("BallPlayer", &Player::BallPlayer)
        .field("AllowToRoll", &Player::AllowToRoll)
        .field("Camfix", &Player::Camfix)
        .field("TranslateSpeed", &Player::TranslateSpeed)
        .field("Shift", &Player::Shift)
        .field("MoveBallLeftRight", &Player::MoveBallLeftRight)
        .field("camera_Up_look", &Player::camera_Up_look)
        .field("camera_behind_ball_z", &Player::camera_behind_ball_z)
        .field("right_amount", &Player::right_amount)
        .field("left_amount", &Player::left_amount)
        .field("Plr_ball_child_anim", &Player::Plr_ball_child_anim)
        .field("Plr_ball_child_anim_1", &Player::Plr_ball_child_anim_1)
        .op("ballpos", &Player::ballpos);
}

}  // namespace game
