// The built-in player of --autoplay. It plays as a person does: it sees where the head ball,
// the obstacles, the pickup balls and the hoops' gates are, and acts only by tapping the
// screen and pressing the controls on it (start, close the help slide, retry).
//
// Steering looks a little over a second ahead: it predicts where the ball goes with and
// without a tap (the ball slides to the other side at the speed it is seen to slide) and picks
// the taps that keep it clear of obstacles and closed gates and bring it over pickups.
#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace game {

class AutoPlayer : public eng::Component {
public:
    // How far ahead the player looks, seconds, and its reaction between taps, frames.
    float look_ahead = 1.2f;
    int tap_cooldown_frames = 3;

    void awake() override;
    void update() override;

    // Something the ball must miss (obstacle, closed gate) or may take (pickup), as seen now:
    // its extent across the track (x) and along it (z), world units.
    struct Seen {
        float x0, x1, z0, z1;
        bool pickup;
    };
    // The plan's first move for a ball at x heading toward +x (heading 1) or -x (-1), with the
    // track coming at `speed` and the ball sliding sideways at `lateral` within +-bound. True:
    // tap now. Public so that tests can check the planner on a hand-made layout.
    static bool plan_tap(const std::vector<Seen>& seen, float x, int heading, float head_z, float radius, float speed,
                         float lateral, float bound, float horizon, float dt);

private:
    void press_when_ready();
    void steer();
    void look(std::vector<Seen>& out, float head_y) const;
    void report_run_end();

    int level_ = 0;
    int heading_ = 0;  // 0: not known yet
    int frames_since_tap_ = 1000;
    float last_x_ = 0;
    float last_track_z_ = 0;
    eng::GameObject* track_marker_ = nullptr;
    float speed_ = 7;      // track speed as seen, units per second
    float lateral_ = 2;    // sideways speed as seen
    float seen_time_ = 0;  // how long a control has been there to press
    bool reported_ = false;
    bool started_ = false;
};

}  // namespace game
