// A headless run of the real scene with handles on the gameplay component, plus small stand-in
// objects (a piece, an obstacle, a hoop) to hand to its contact and trigger handlers.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "game/chain/path_generator.h"
#include "game/level/pathmaker.h"
#include "game/player/player.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/net/http_get.h"
#include "platform/physics/collider.h"
#include "tests/support/game_harness.h"

namespace chain_test {

using PathgeneratorNS::PathGenerator;

// The store of a player who has seen the tutorial and plays the given level.
inline std::map<std::string, int> played(int level, std::map<std::string, int> more = {}) {
    std::map<std::string, int> p{{"third_slide", 1}, {"frsply", 1}, {"cur_lvl_txt", level}, {"nxt_lvl_txt", level + 1}};
    for (auto& [k, v] : more) p[k] = v;
    return p;
}

class ChainRun : public ::testing::Test {
protected:
    // Loads the scene and, unless told not to, runs its first frame (the components' start).
    void start(const std::map<std::string, int>& prefs = played(1), uint64_t seed = 1, bool first_frame = true) {
        h_.reset();  // one engine at a time: they share the services and the per-run state
        h_ = std::make_unique<test::GameHarness>(seed, prefs);
        ASSERT_TRUE(h_->started()) << h_->error();
        ASSERT_NE(gen(), nullptr);
        if (first_frame) h_->step();
    }
    test::GameHarness& h() { return *h_; }
    eng::Scene& scene() { return h_->scene(); }
    PathGenerator* gen() { return PathGenerator::alter_addpath; }
    game::Player* player() { return game::Player::Player_alter; }
    eng::GameObject* head() { return gen()->Bodies.front(); }
    // Steps until the watch-ad offer shows (at most max_steps frames). The offer follows the
    // connectivity check, a real request on a worker thread: while one runs, this waits by the
    // wall clock instead of stepping (up to 20 s), so a loaded machine cannot use up the frames.
    bool step_until_offer(int max_steps = 300) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (int steps = 0; !gen()->watchadd->active_self(); ) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            if (eng::HttpGet::workers_running() > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            if (steps++ >= max_steps) return false;
            h_->step();
        }
        return true;
    }

    eng::GameObject* tagged(const std::string& name, const std::string& tag) {
        eng::GameObject* o = scene().create_object(name);
        o->set_tag(tag);
        return o;
    }
    // A path piece (1 x 40 x 10) that ends just behind the head ball: leaving it is a take-off.
    eng::GameObject* piece_behind(const std::string& name, float end_z = -20.f) {
        eng::GameObject* p = tagged(name, "Touch");
        p->transform().set_local_scale({1, 40, 10});
        p->transform().set_position({0, 0, end_z - 5});
        return p;
    }
    void contact_begin(eng::GameObject* other) {
        eng::Collision c;
        c.other = other;
        gen()->on_collision_enter(c);
    }
    void contact_stay(eng::GameObject* other) {
        eng::Collision c;
        c.other = other;
        gen()->on_collision_stay(c);
    }
    void contact_end(eng::GameObject* other) {
        eng::Collision c;
        c.other = other;
        gen()->on_collision_exit(c);
    }
    // Presses the start button and lets a frame pass.
    void start_run() {
        h().run_for(0.6f);
        ASSERT_TRUE(h().press("StartGame"));
        h().step();
    }
    // Followers appended the way a pickup appends them.
    void grow_chain(int n) {
        for (int i = 0; i < n; ++i) gen()->CreateBall();
    }

    std::unique_ptr<test::GameHarness> h_;
};

}  // namespace chain_test
