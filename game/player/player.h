// Tap steering, track scrolling and the following camera.
//
// The track moves, not the ball: every rolling frame each path piece and collector hoop is
// moved toward the camera by the run's speed, and the head ball only slides sideways toward
// the side the last tap chose. The camera stays put until the run starts, then follows the
// head ball at an offset captured 0.5 s after the scene starts.
#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {
class Animator;
class Camera;
class Rigidbody;
class SphereCollider;
}  // namespace eng

namespace game {

class droid;

class Player : public eng::Component {
public:
    static void reflect();  // its fields and operations, for the scene file
    eng::GameObject* BallPlayer = nullptr;  // the head ball
    bool AllowToRoll = false;               // false: no steering, no scrolling
    bool Camfix = false;                    // true: the camera stays where it is
    float TranslateSpeed = 1.f;             // sideways speed; also the camera's follow rate
    float Shift = 0.f;                      // this frame's scrolling distance
    int MoveBallLeftRight = 0;              // 1 toward +x, 2 toward -x
    eng::Vec3 _offsetCam{0, 0, 0};          // camera minus head ball, taken by ballpos
    static Player* Player_alter;
    float camera_Up_look = 0.f;        // camera height used when the offset is taken
    float camera_behind_ball_z = 0.f;  // added to the camera's z when the offset is taken
    float right_amount = 0.24f;
    float left_amount = -0.24f;
    eng::Animator* Plr_ball_child_anim = nullptr;
    eng::Animator* Plr_ball_child_anim_1 = nullptr;
    eng::Rigidbody* ball_palyer_rig = nullptr;
    eng::SphereCollider* ball_player_coll = nullptr;
    droid* DroidComponent = nullptr;
    Player* PlayerComponent = nullptr;
    eng::Camera* MCamera = nullptr;

    void awake() override;
    void start() override;
    void update() override;
    void late_update() override;

    // Scrolls every path piece, then every collector hoop, by Shift toward the camera.
    virtual void IPath_collector_trasnlate();

    // Takes the camera offset from the placed head ball; only the delayed call runs it.
    void ballpos();
};

}  // namespace game
