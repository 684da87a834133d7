// The catch volume under the track: a head ball that falls into it is lost (or, after the
// finish, only hidden).
#pragma once
#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace PathgeneratorNS {

class Lose_menu_win : public eng::Component {
public:
    void on_collision_enter(const eng::Collision& c) override;
    void on_trigger_enter(eng::Collider* other) override;

    eng::Routine dis_player_collider();

private:
    void caught(eng::GameObject* other);
};

}  // namespace PathgeneratorNS

using PathgeneratorNS::Lose_menu_win;
