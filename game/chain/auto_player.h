// The built-in player of --autoplay. It plays as a person does: it sees where the head ball,
// the obstacles, the pickup balls and the hoops' gates are and how they move, and acts only by
// tapping the screen and pressing the controls on it (start, close the help slide, retry).
//
// Steering looks a little over a second ahead: it predicts where the ball goes with and
// without a tap (the ball slides to the other side at the speed it is seen to slide) and picks
// the taps that keep it clear of obstacles and gate spokes and bring it over pickups.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace game {

// The steering plan: what being at each place across the track (a cell) at each coming step
// is worth, and the taps that collect the most of it.
class SteerPlan {
public:
    SteerPlan(float bound, float horizon, float dt);

    // Something the ball must miss (obstacle) or may take (pickup) across x0..x1 and along
    // z0..z1 (world units, as seen now), coming at `speed`; the ball sits at head_z.
    void add_box(float x0, float x1, float z0, float z1, bool pickup, float head_z, float radius, float speed);
    // A cell at a step is a collision, whatever else it holds.
    void block(int step, int cell) { at(step, cell) = -100.f; }

    // True: tap now. The ball is at x, heading toward +x (1) or -x (-1), sliding at lateral.
    bool tap_now(float x, int heading, float lateral) const;

    int steps() const { return steps_; }
    int cells() const { return k_cells; }
    float dt() const { return dt_; }
    float cell_x(int c) const { return lo_ + static_cast<float>(c) * cell_; }

private:
    static constexpr int k_cells = 121;
    float& at(int step, int cell) { return reward_[static_cast<size_t>(step * k_cells + cell)]; }
    float at(int step, int cell) const { return reward_[static_cast<size_t>(step * k_cells + cell)]; }
    int cell_of(float x) const;

    float lo_, hi_, cell_, dt_;
    int steps_;
    std::vector<float> reward_;
};

class AutoPlayer : public eng::Component {
public:
    // How far ahead the player looks, seconds, and its reaction between taps, frames.
    float look_ahead = 1.2f;
    int tap_cooldown_frames = 3;

    void awake() override;
    void update() override;

private:
    void press_when_ready();
    void steer();
    void look(SteerPlan& plan, const eng::Vec3& head, float vy);
    void look_at_gates(SteerPlan& plan, const eng::Vec3& head, float vy);
    void report_run_end();

    int level_ = 0;
    int heading_ = 0;  // 0: not known yet
    int frames_since_tap_ = 1000;
    eng::Vec3 last_head_{0};
    float vy_ = 0;  // the ball's climb or fall as seen
    float last_track_z_ = 0;
    eng::GameObject* track_marker_ = nullptr;
    float speed_ = 7;                              // track speed as seen, units per second
    float lateral_ = 2;                            // sideways speed as seen
    float seen_time_ = 0;                          // how long a control has been there to press
    std::map<eng::GameObject*, float> hoop_roll_;  // each hoop's roll last frame, degrees
    std::map<eng::GameObject*, float> hoop_spin_;  // and how fast it turns, degrees per second
    bool reported_ = false;
    bool started_ = false;
};

}  // namespace game
