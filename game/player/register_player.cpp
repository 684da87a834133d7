/*
 * Registers Player's tunable and inspectable fields, its one named operation, and the contract
 * rule for its scene object. Pointers that Player fills itself in awake and start, such as MCamera
 * and ball_palyer_rig, are left out.
 */
#include "game/player/player.h"
#include "game/register_game.h"
#include "platform/anim/animator.h"
#include "platform/core/reflect.h"
#include "platform/scene_file/scene_contract.h"

namespace game {

void register_player_components() {
    // "ballpos" has to be an operation because Player::start schedules it by that string. The two
    // side bounds registered here are overwritten while rolling for characters with a steering
    // bound, for example to 0.25 and -0.25 for the football.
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

    // The menu finds the steering component on the object named "Player".
    eng::scene_contract().object("Player", {"Player"});
}

}  // namespace game
