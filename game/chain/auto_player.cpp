#include "game/chain/auto_player.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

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
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_system.h"

namespace game {

namespace {

constexpr float k_ball_radius = 0.075f;
constexpr float k_margin = 0.02f;  // a person keeps a little clear of an edge

eng::UiSystem* ui() { return eng::service<eng::UiSystem>(); }

// A control bound to op that a touch could press now.
bool pressable(const eng::Scene& scene, const char* op) {
    eng::UiSystem* u = ui();
    if (!u) return false;
    eng::UiButton* b = u->find_bound(scene, op);
    return b && b->accepts_input();
}

bool visible(const eng::GameObject* o) {
    if (!o || !o->active_in_hierarchy()) return false;
    auto* r = o->get_component<eng::Renderer>();
    return r && r->enabled();
}

}  // namespace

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
    } else if (PathGenerator* g = PathGenerator::alter_addpath;
               g && g->run_over() && !g->won() && pressable(s, "Retry")) {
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

void AutoPlayer::look(std::vector<Seen>& out, float head_y) const {
    out.clear();
    auto add = [&](const eng::Aabb& b, bool pickup) { out.push_back({b.min.x, b.max.x, b.min.z, b.max.z, pickup}); };
    // Obstacles and pickups near the ball's height: what it can run into on the track.
    for (eng::GameObject* o : scene().find_with_tag("Obstacle")) {
        if (!visible(o)) continue;
        auto* c = o->get_component<eng::Collider>();
        if (!c) continue;
        const eng::Aabb b = c->bounds();
        if (b.max.y < head_y - 0.6f || b.min.y > head_y + 0.6f) continue;
        add(b, false);
    }
    for (eng::GameObject* o : scene().find_with_tag("tail")) {
        if (!visible(o)) continue;
        auto* c = o->get_component<eng::Collider>();
        if (!c) continue;
        const eng::Aabb b = c->bounds();
        if (b.max.y < head_y - 0.6f || b.min.y > head_y + 0.6f) continue;
        add(b, true);
    }
    // The visible gate of each hoop ahead, unless it has been lowered out of the way: its
    // solid parts are walls across the flight path.
    for (eng::GameObject* hoop : scene().find_with_tag("Collector")) {
        if (!hoop->active_in_hierarchy() || hoop->parent()) continue;
        for (int gi = 1; gi <= 2; ++gi) {
            eng::GameObject* gate = hoop->child(gi);
            if (!visible(gate)) continue;
            std::vector<eng::Collider*> parts;
            gate->get_components_in_children(parts, true);
            for (eng::Collider* c : parts) {
                if (c->is_trigger()) continue;
                const eng::Aabb b = c->bounds();
                if (b.max.y < head_y - 0.3f || b.min.y > head_y + 1.2f) continue;
                add(b, false);
            }
        }
    }
}

bool AutoPlayer::plan_tap(const std::vector<Seen>& seen, float x, int heading, float head_z, float radius, float speed,
                          float lateral, float bound, float horizon, float dt) {
    // Dynamic programming over (time step, lateral cell, heading): each step the ball slides
    // toward its heading until the bound; a tap flips the heading from the next step on.
    constexpr int k_cells = 121;
    const float lo = -bound, hi = bound;
    const float cell = (hi - lo) / (k_cells - 1);
    const int steps = std::max(1, static_cast<int>(horizon / dt));
    auto cell_of = [&](float px) {
        return std::clamp(static_cast<int>(std::lround((px - lo) / cell)), 0, k_cells - 1);
    };

    // What being at a cell at a step brings: -100 inside an obstacle, +1 over a pickup.
    std::vector<float> reward(static_cast<size_t>((steps + 1) * k_cells), 0.f);
    for (const Seen& s : seen) {
        // Steps at which the object spans the ball's place along the track.
        const float first = (s.z0 - radius - head_z) / (speed * dt);
        const float last = (s.z1 + radius - head_z) / (speed * dt);
        const int a = std::max(0, static_cast<int>(std::ceil(first)));
        const int b = std::min(steps, static_cast<int>(std::floor(last)));
        if (a > b) continue;
        const float pad = radius + (s.pickup ? 0.f : k_margin);
        const int c0 = std::max(0, static_cast<int>(std::ceil((s.x0 - pad - lo) / cell)));
        const int c1 = std::min(k_cells - 1, static_cast<int>(std::floor((s.x1 + pad - lo) / cell)));
        for (int st = a; st <= b; ++st)
            for (int c = c0; c <= c1; ++c) reward[static_cast<size_t>(st * k_cells + c)] += s.pickup ? 1.f : -100.f;
    }

    const float move = lateral * dt;
    auto next_cell = [&](int c, int h) {
        return cell_of(std::clamp(lo + c * cell + static_cast<float>(h) * move, lo, hi));
    };

    // value[c][h]: the best total from the step after the current one on, filled backwards.
    constexpr float k_tap_cost = 0.05f;
    std::vector<std::array<float, 2>> value(k_cells, {0.f, 0.f}), prev(k_cells);
    for (int step = steps; step >= 1; --step) {
        for (int c = 0; c < k_cells; ++c)
            for (size_t hi_ = 0; hi_ < 2; ++hi_) {
                const int h = hi_ == 0 ? -1 : 1;
                const float keep = value[static_cast<size_t>(next_cell(c, h))][hi_];
                const float flip = value[static_cast<size_t>(next_cell(c, -h))][1 - hi_] - k_tap_cost;
                prev[static_cast<size_t>(c)][hi_] =
                    reward[static_cast<size_t>(step * k_cells + c)] + std::max(keep, flip);
            }
        std::swap(value, prev);
    }
    const int c0 = cell_of(x);
    const size_t h0 = heading > 0 ? 1 : 0;
    const float keep = value[static_cast<size_t>(next_cell(c0, heading))][h0];
    const float flip = value[static_cast<size_t>(next_cell(c0, -heading))][1 - h0] - k_tap_cost;
    return flip > keep;
}

void AutoPlayer::steer() {
    eng::GameObject* head = scene().find_first_with_tag("Player");
    if (!head || !started_ || pressable(scene(), "Retry")) return;
    const float dt = eng::time().delta_time();
    if (dt <= 0) return;
    const eng::Vec3 p = head->transform().position();

    // What the ball is seen doing: sliding one way, or resting against a side.
    const float dx = p.x - last_x_;
    if (std::fabs(dx) > 1e-4f) {
        heading_ = dx > 0 ? 1 : -1;
        // Measured away from the sides, where a frame's slide can be cut short.
        const float seen_speed = std::fabs(dx) / dt;
        if (std::fabs(p.x) < 0.2f && seen_speed < 10.f) lateral_ = 0.7f * lateral_ + 0.3f * seen_speed;
    } else if (heading_ == 0) {
        heading_ = p.x >= 0 ? 1 : -1;
    }
    last_x_ = p.x;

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

    ++frames_since_tap_;
    if (frames_since_tap_ < tap_cooldown_frames) return;

    std::vector<Seen> seen;
    look(seen, p.y);
    // The ball stops a little further out in the air than on the track; plan for the side
    // it is seen to reach.
    const float bound = std::max(0.24f, std::fabs(p.x));
    if (plan_tap(seen, p.x, heading_, p.z, k_ball_radius, speed_, lateral_, bound, look_ahead, 2.f / 60.f)) {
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
