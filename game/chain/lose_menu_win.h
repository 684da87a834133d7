// The catch volume under the track: a head ball that falls into it is lost (or, after the
// finish, only hidden). `CatchVolumeFollow` on the same object keeps it under the head ball.
#pragma once
#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace PathgeneratorNS {

class Lose_menu_win : public eng::Component {
public:
    static void reflect();  // its fields and operations, for the scene file
    void on_collision_enter(const eng::Collision& c) override;
    void on_trigger_enter(eng::Collider* other) override;

    eng::Routine dis_player_collider();

private:
    void caught(eng::GameObject* other);
};

// Keeps the catch volume a fixed depth below the track the head ball last rolled on, across
// from the head, so a ball that drops off the track is caught within a second or so wherever
// the track has stepped down to. It never rises: the track only goes down.
class CatchVolumeFollow : public eng::Component {
public:
    static void reflect();  // its fields and operations, for the scene file
    float depth = 2.5f;  // below the head ball's rolling height

    void start() override;
    void late_update() override;

private:
    float lowest_ = 0;
    bool placed_ = false;
};

}  // namespace PathgeneratorNS

using PathgeneratorNS::CatchVolumeFollow;
using PathgeneratorNS::Lose_menu_win;
