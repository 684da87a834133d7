// The ambient effects as the real scene carries them during a run: the smoke trail behind the
// airborne head, the sun's corona, the saucer's flash showing through its light pulse, and the
// passing balls, which wait out the help slide and stop when the run ends.
#include <gtest/gtest.h>

#include <vector>

#include "game/chain/path_generator.h"
#include "game/effects/circle.h"
#include "game/effects/smoke.h"
#include "game/player/player.h"
#include "platform/core/time.h"
#include "platform/render/renderer.h"
#include "tests/game/effects/still_run.h"
#include "tests/support/game_harness.h"

namespace {

using effects_test::k_store;
using effects_test::start_still_run;

std::vector<eng::GameObject*> roots_with(test::GameHarness& h, auto pred) {
    std::vector<eng::GameObject*> out;
    for (eng::GameObject* o : h.scene().roots())
        if (!o->pending_destroy() && pred(o)) out.push_back(o);
    return out;
}

// Passing balls under all four spawners now.
int passing_balls(test::GameHarness& h) {
    int n = 0;
    for (eng::Transform* s : h.find("Passing_balls")->transform().children()) n += static_cast<int>(s->children().size());
    return n;
}

}  // namespace

TEST(AmbientInRun, TheAirborneHeadLeavesAPuffOfSmokeEveryFifthOfASecondThatDriftsBack) {
    test::GameHarness h(4, k_store);
    ASSERT_TRUE(h.started()) << h.error();
    PathGenerator* g = start_still_run(h);
    auto puffs = [&] { return roots_with(h, [](eng::GameObject* o) { return o->get_component<game::smoke>(); }); };
    h.run_for(0.5f);
    EXPECT_TRUE(puffs().empty()) << "none while rolling";
    g->Bounce_bool = true;  // a take-off: airborne for Distance (1 s)
    const eng::Vec3 head = g->Bodies[0]->transform().position();
    h.run_for(0.25f);
    auto first = puffs();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_NEAR(first[0]->transform().local_scale().x, 0.01f, 1e-6f);
    EXPECT_NEAR(first[0]->transform().position().x, head.x, 0.05f) << "left where the head is";
    const float z0 = first[0]->transform().position().z;
    h.step(2);
    EXPECT_LT(first[0]->transform().position().z, z0 - 1.f) << "pushed back while airborne";
    h.run_for(0.8f);
    EXPECT_GE(puffs().size(), 4u);
    EXPECT_LE(puffs().size(), 6u);
    h.run_for(1.2f);
    EXPECT_TRUE(puffs().empty()) << "each puff goes after a second, and none come on the ground";
}

// Ten rays a frame on the ring, each out after 0.4 s: a steady corona of about 240.
TEST(AmbientInRun, TheSunsCoronaLightsTenRaysAFrame) {
    test::GameHarness h(4, k_store);
    ASSERT_TRUE(h.started()) << h.error();
    eng::GameObject* sun = h.find("Sun_ring");
    ASSERT_EQ(sun->get_component<game::circle>()->numObjects, 10);
    auto rays = [&] { return roots_with(h, [](eng::GameObject* o) { return o->name() == "ring_spark"; }).size(); };
    h.run_for(1.f);
    const size_t before = rays();
    h.step();
    EXPECT_NEAR(static_cast<double>(rays()), static_cast<double>(before), 10.0) << "as many go out as come";
    EXPECT_GE(before, 230u);
    EXPECT_LE(before, 250u);
}

// The saucer's dome is the part its flash colours, and also one its light pulse recolours every
// frame: the flash must win for its half second, then the pulse takes the dome back.
TEST(AmbientInRun, TheSaucersDomeShowsTheFlashForHalfASecond) {
    auto store = k_store;
    store["ch_indx"] = 13;
    test::GameHarness h(4, store);
    ASSERT_TRUE(h.started()) << h.error();
    PathGenerator* g = start_still_run(h);
    h.run_for(0.3f);
    eng::GameObject* dome = g->Bodies[0]->child(0)->child(1);
    ASSERT_EQ(dome->name(), "ufo_dome");
    auto colour = [&] { return dome->get_component<eng::Renderer>()->drawn_material(0)->color(); };
    g->red_head = true;
    h.step();
    const float flashed = eng::time().time();
    while (eng::time().time() < flashed + 0.45f) {
        EXPECT_EQ(colour(), (eng::Color{1, 0, 0, 1})) << "at " << eng::time().time() - flashed;
        h.step();
    }
    h.run_for(0.2f);
    // The pulse again: red to yellow by the clock, never the grey rest colour held.
    const eng::Color a = colour();
    h.step(6);
    const eng::Color b = colour();
    EXPECT_NE(a, b) << "the pulse moves again";
    EXPECT_FLOAT_EQ(b.r, 1.f);
    EXPECT_NE(b, (eng::Color{0.246f, 0.246f, 0.246f, 1}));
}

// The help slide switches the steering off while it is open; the passing balls come back when
// it closes. The end of the run stops them for good.
TEST(AmbientInRun, PassingBallsWaitOutTheHelpSlideAndStopWhenTheRunEnds) {
    test::GameHarness h(4, k_store);
    ASSERT_TRUE(h.started()) << h.error();
    PathGenerator* g = start_still_run(h);
    game::Player* player = game::Player::Player_alter;
    auto spawned_during = [&](float seconds) {
        int spawned = 0, now = passing_balls(h);
        for (float until = eng::time().time() + seconds; eng::time().time() < until;) {
            h.step();
            const int n = passing_balls(h);
            if (n > now) spawned += n - now;
            now = n;
        }
        return spawned;
    };
    EXPECT_GT(spawned_during(5.f), 0);
    player->set_enabled(false);  // the slide opens
    spawned_during(4.5f);        // a wait already running ends with one last spawn each
    EXPECT_EQ(spawned_during(4.f), 0) << "none while the slide is open";
    player->set_enabled(true);  // and closes
    EXPECT_GT(spawned_during(5.f), 0) << "they come back with the run";
    // The run ends: lost at an obstacle with the head alone, which switches the steering off.
    eng::GameObject* obstacle = h.scene().create_object("fixture obstacle");
    obstacle->set_tag("Obstacle");
    eng::Collision c;
    c.other = obstacle;
    g->on_collision_enter(c);
    ASSERT_TRUE(g->run_over());
    spawned_during(4.5f);
    EXPECT_EQ(spawned_during(5.f), 0);
}
