#include "game/chain/auto_player.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/chain/path_generator.h"
#include "game/state/pref_keys.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/prefs/prefs.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace game {

namespace {

constexpr float k_ball_radius = 0.075f;
constexpr float k_margin = 0.02f;         // a person keeps a little clear of an edge
constexpr float k_pickup_margin = 0.02f;  // ... and aims a little inside a pickup

eng::UiSystem* ui() { return eng::service<eng::UiSystem>(); }

// A control bound to op that is on the screen and a touch could press now.
bool pressable(const eng::Scene& scene, const char* op) {
    eng::UiSystem* u = ui();
    if (!u) return false;
    eng::UiButton* b = u->find_bound(scene, op);
    if (!b || !b->accepts_input() || !b->game_object()->active_in_hierarchy()) return false;
    if (eng::effective_group_state(*b->game_object()).alpha < 0.5f) return false;
    // On the screen, not parked outside it.
    const eng::Rect r = eng::compute_layout(*b->game_object()).screen();
    const eng::Vec2 c = (r.min + r.max) * 0.5f;
    return c.x > 0 && c.x < eng::k_reference_view.x && c.y > 0 && c.y < eng::k_reference_view.y;
}

constexpr float k_gate_margin = 0.03f;  // and gives a gate's spoke a little more room

bool visible(const eng::GameObject* o) {
    if (!o || !o->active_in_hierarchy()) return false;
    auto* r = o->get_component<eng::Renderer>();
    return r && r->enabled();
}

}  // namespace

SteerPlan::SteerPlan(float bound, float horizon, float dt)
    : lo_(-bound),
      hi_(bound),
      cell_(2.f * bound / (k_cells - 1)),
      dt_(dt),
      steps_(std::max(1, static_cast<int>(horizon / dt))),
      reward_(static_cast<size_t>((steps_ + 1) * k_cells), 0.f) {}

int SteerPlan::cell_of(float x) const {
    return std::clamp(static_cast<int>(std::lround((x - lo_) / cell_)), 0, k_cells - 1);
}

void SteerPlan::add_box(float x0, float x1, float z0, float z1, bool pickup, float head_z, float radius, float speed) {
    // Steps at which the thing spans the ball's place along the track.
    const float per_step = std::max(speed * dt_, 1e-4f);
    const float first = (z0 - radius - head_z) / per_step;
    const float last = (z1 + radius - head_z) / per_step;
    if (last < 0 || first > static_cast<float>(steps_)) return;
    int a = std::max(0, static_cast<int>(std::ceil(first)));
    int b = std::min(steps_, static_cast<int>(std::floor(last)));
    // Something thinner than one step's travel still counts at the step nearest to it.
    if (a > b) a = b = std::clamp(static_cast<int>(std::lround((first + last) * 0.5f)), 0, steps_);
    const float pad = radius + (pickup ? 0.f : k_margin);
    const int c0 = std::max(0, static_cast<int>(std::ceil((x0 - pad - lo_) / cell_)));
    const int c1 = std::min(k_cells - 1, static_cast<int>(std::floor((x1 + pad - lo_) / cell_)));
    for (int st = a; st <= b; ++st)
        for (int c = c0; c <= c1; ++c) at(st, c) += pickup ? 1.f : -100.f;
}

bool SteerPlan::tap_now(float x, int heading, float lateral) const {
    // Dynamic programming over (step, cell, heading): each step the ball slides toward its
    // heading until the bound; a tap flips the heading from the next step on.
    const float move = lateral * dt_;
    auto next_cell = [&](int c, int h) {
        return cell_of(std::clamp(cell_x(c) + static_cast<float>(h) * move, lo_, hi_));
    };
    constexpr float k_tap_cost = 0.05f;
    std::vector<std::array<float, 2>> value(k_cells, {0.f, 0.f}), prev(k_cells);
    for (int step = steps_; step >= 1; --step) {
        for (int c = 0; c < k_cells; ++c)
            for (size_t hi = 0; hi < 2; ++hi) {
                const int h = hi == 0 ? -1 : 1;
                const float keep = value[static_cast<size_t>(next_cell(c, h))][hi];
                const float flip = value[static_cast<size_t>(next_cell(c, -h))][1 - hi] - k_tap_cost;
                prev[static_cast<size_t>(c)][hi] = at(step, c) + std::max(keep, flip);
            }
        std::swap(value, prev);
    }
    const int c0 = cell_of(x);
    const size_t h0 = heading > 0 ? 1 : 0;
    const float keep = value[static_cast<size_t>(next_cell(c0, heading))][h0];
    const float flip = value[static_cast<size_t>(next_cell(c0, -heading))][1 - h0] - k_tap_cost;
    return flip > keep;
}

void AutoPlayer::awake() { level_ = eng::prefs().get_int(keys::cur_lvl_txt); }

void AutoPlayer::update() {
    press_when_ready();
    steer();
    report_run_end();
}

// Presses the controls a person would: start (once the ball has been placed), close the help
// slide after a moment of reading, retry a little after a loss.
void AutoPlayer::press_when_ready() {
    const eng::Scene& s = scene();
    const float dt = eng::time().delta_time();
    const char* want = nullptr;
    float wait = 0.4f;
    if (!started_ && pressable(s, "StartGame")) {
        want = "StartGame";
        wait = 0.7f;
    } else if (pressable(s, "close_slide")) {
        want = "close_slide";
    } else if (pressable(s, "Retry")) {
        want = "Retry";
        wait = 1.0f;
    }
    if (!want) {
        seen_time_ = 0;
        return;
    }
    seen_time_ += dt;
    if (seen_time_ < wait) return;
    if (ui() && ui()->press_bound(scene(), want)) {
        if (std::string(want) == "StartGame") started_ = true;
        seen_time_ = 0;
    }
}

void AutoPlayer::look(SteerPlan& plan, const eng::Vec3& head, float vy) {
    // Obstacles and pickups near the ball's height, where their meshes are (unit boxes and
    // spheres scaled by their objects).
    for (eng::GameObject* o : scene().find_with_tag("Obstacle")) {
        if (!visible(o)) continue;
        const eng::Vec3 c = o->transform().position();
        const eng::Vec3 half = o->transform().lossy_scale() * 0.5f;
        if (c.y + half.y < head.y - 0.6f || c.y - half.y > head.y + 0.6f) continue;
        plan.add_box(c.x - half.x, c.x + half.x, c.z - half.z, c.z + half.z, false, head.z, k_ball_radius, speed_);
    }
    for (eng::GameObject* o : scene().find_with_tag("tail")) {
        if (!visible(o)) continue;
        const eng::Vec3 centre = o->transform().position();
        // The ball takes a pickup where the two spheres overlap: lying a little higher than the
        // ball's centre, a pickup is reached over less than the sum of the radii across.
        const float reach = k_ball_radius + o->transform().lossy_scale().x * 0.5f;
        const float dy = centre.y - head.y;
        if (std::fabs(dy) >= reach) continue;
        const float across = std::sqrt(reach * reach - dy * dy) - k_ball_radius - k_pickup_margin;
        if (across <= 0) continue;
        plan.add_box(centre.x - across, centre.x + across, centre.z - across, centre.z + across, true, head.z,
                     k_ball_radius, speed_);
    }
    look_at_gates(plan, head, vy);
}

// The spokes of each hoop's visible gate, turning as the hoop is seen to turn: the cells the
// ball would touch one in, at the step it reaches the hoop.
void AutoPlayer::look_at_gates(SteerPlan& plan, const eng::Vec3& head, float vy) {
    const float dt = eng::time().delta_time();
    for (eng::GameObject* hoop : scene().find_with_tag("Collector")) {
        if (!hoop->active_in_hierarchy() || hoop->parent()) continue;
        const eng::Vec3 centre = hoop->transform().position();
        const eng::Vec3 right = hoop->transform().right();
        const float roll = std::atan2(right.y, right.x) * eng::k_rad2deg;
        auto seen = hoop_roll_.find(hoop);
        if (seen != hoop_roll_.end() && dt > 0) {
            float d = roll - seen->second;
            d -= 360.f * std::round(d / 360.f);
            hoop_spin_[hoop] = d / dt;
        }
        hoop_roll_[hoop] = roll;
        const float spin = hoop_spin_.count(hoop) ? hoop_spin_[hoop] : 0.f;

        const float ahead = centre.z - head.z;
        if (ahead < -1.f || ahead > speed_ * plan.dt() * static_cast<float>(plan.steps()) + 3.f) continue;
        for (int gi = 1; gi <= 2; ++gi) {
            eng::GameObject* gate = hoop->child(gi);
            if (!visible(gate)) continue;
            std::vector<eng::Collider*> parts;
            gate->get_components_in_children(parts, true);
            for (eng::Collider* part : parts) {
                if (part->is_trigger()) continue;
                const eng::Transform& t = part->transform();
                const eng::Mat4 to_local = t.world_to_local();
                const eng::Vec3 scale = t.lossy_scale();
                const float r = k_ball_radius + k_gate_margin;
                const eng::Vec3 reach{0.5f + r / std::max(scale.x, 1e-3f), 0.5f + r / std::max(scale.y, 1e-3f),
                                      0.5f + r / std::max(scale.z, 1e-3f)};
                // The ball meets the spoke when it reaches the spoke's place along the track:
                // test that moment exactly (a spoke is thinner than a step's travel) and count it
                // at the steps either side too.
                const float part_z = t.position().z;
                const float when = (part_z - head.z) / std::max(speed_, 1e-3f);
                if (when < 0 || when > plan.dt() * static_cast<float>(plan.steps())) continue;
                const int step = static_cast<int>(std::lround(when / plan.dt()));
                const float y = head.y + vy * when;
                // Turning the hoop on by its spin is turning the ball's place back by it.
                const float back = -spin * when * eng::k_deg2rad;
                const float cs = std::cos(back), sn = std::sin(back);
                for (int c = 0; c < plan.cells(); ++c) {
                    const float px = plan.cell_x(c) - centre.x, py = y - centre.y;
                    const eng::Vec3 world{centre.x + px * cs - py * sn, centre.y + px * sn + py * cs, part_z};
                    const eng::Vec3 l = eng::Vec3(to_local * eng::Vec4(world, 1.f));
                    if (std::fabs(l.x) > reach.x || std::fabs(l.y) > reach.y) continue;
                    for (int st = std::max(0, step - 1); st <= std::min(plan.steps(), step + 1); ++st)
                        plan.block(st, c);
                }
            }
        }
    }
}

void AutoPlayer::steer() {
    eng::GameObject* head = scene().find_first_with_tag("Player");
    const float dt = eng::time().delta_time();
    if (!head || dt <= 0) return;
    const eng::Vec3 p = head->transform().position();

    // What the ball is seen doing: sliding one way or resting against a side, climbing or falling.
    const float dx = p.x - last_head_.x;
    if (std::fabs(dx) > 1e-4f) {
        heading_ = dx > 0 ? 1 : -1;
        // Measured away from the sides, where a frame's slide can be cut short.
        const float seen_speed = std::fabs(dx) / dt;
        if (std::fabs(p.x) < 0.2f && seen_speed < 10.f) lateral_ = 0.7f * lateral_ + 0.3f * seen_speed;
    } else if (heading_ == 0 || std::fabs(p.x) > 0.2f) {
        // Resting: against the side it was sent to (also when a tap went unheeded, say while
        // the help slide held the ball).
        heading_ = p.x >= 0 ? 1 : -1;
    }
    const float seen_vy = (p.y - last_head_.y) / dt;
    if (std::fabs(seen_vy) < 20.f) vy_ = seen_vy;
    last_head_ = p;

    // The track speed, from a piece seen moving.
    if (!track_marker_ || !track_marker_->active_in_hierarchy()) {
        track_marker_ = scene().find_first_with_tag("Touch");
        if (track_marker_) last_track_z_ = track_marker_->transform().position().z;
    } else {
        const float z = track_marker_->transform().position().z;
        const float moved = last_track_z_ - z;
        if (moved > 0) speed_ = moved / dt;
        last_track_z_ = z;
    }

    // No steering before the start, on the retry screen or while the help slide is up.
    if (!started_ || pressable(scene(), "Retry") || pressable(scene(), "close_slide")) return;
    ++frames_since_tap_;
    if (frames_since_tap_ < tap_cooldown_frames) return;

    // The ball stops a little further out in the air than on the track; plan for the side
    // it is seen to reach.
    const float bound = std::max(0.24f, std::fabs(p.x));
    SteerPlan plan(bound, look_ahead, 2.f / 60.f);
    look(plan, p, vy_);
    if (plan.tap_now(p.x, heading_, lateral_)) {
        eng::input().tap();
        heading_ = -heading_;
        frames_since_tap_ = 0;
    }
}

void AutoPlayer::report_run_end() {
    PathGenerator* g = PathGenerator::alter_addpath;
    if (reported_ || !g || !g->run_over()) return;
    reported_ = true;
    std::fprintf(stderr, "autoplay: level %d %s (%s), score %d\n", level_, g->won() ? "won" : "lost",
                 g->end_reason().c_str(), g->Score_record);
}

}  // namespace game
