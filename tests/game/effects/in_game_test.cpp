// The effects in the real game: a burn flashes the worn character and bursts two pieces of
// the burnt ball's colour, and the ambient effects keep the scene from growing during a run.
#include <gtest/gtest.h>

#include "game/chain/path_generator.h"
#include "game/player/player.h"
#include "game/state/pref_keys.h"
#include "platform/core/time.h"
#include "platform/render/renderer.h"
#include "tests/game/effects/still_run.h"
#include "tests/support/game_harness.h"

namespace {

using effects_test::k_store;
using effects_test::start_still_run;

void expect_near(const eng::Color& got, const eng::Color& want) {
    const float tol = 1.f / 255;  // the burst colour goes through a byte colour
    EXPECT_NEAR(got.r, want.r, tol);
    EXPECT_NEAR(got.g, want.g, tol);
    EXPECT_NEAR(got.b, want.b, tol);
    EXPECT_NEAR(got.a, want.a, tol);
}

}  // namespace

TEST(InGame, ABurnFlashesTheHeartBlueAndBurstsTwoPiecesOfTheBallsColour) {
    auto store = k_store;
    store["ch_indx"] = 11;
    test::GameHarness h(4, store);
    ASSERT_TRUE(h.started()) << h.error();
    PathGenerator* g = start_still_run(h);
    ASSERT_NE(g, nullptr);
    for (int i = 0; i < 3; ++i) g->CreateBall();
    h.step();
    ASSERT_GE(g->Bodies.size(), 4u);
    eng::Renderer* heart = g->Bodies[0]->child(0)->get_component<eng::Renderer>();
    ASSERT_NE(heart, nullptr);
    EXPECT_EQ(heart->drawn_material(0)->color(), (eng::Color{0.735f, 0.17f, 0.17f, 1}));
    g->Bodies.back()->get_component<eng::Renderer>()->material()->set_color({1, 0.5f, 0, 1});

    const size_t roots = h.scene().roots().size();
    g->BurnScore_ball();
    auto after = h.scene().roots();
    ASSERT_EQ(after.size(), roots + 2) << "two burst pieces";
    for (size_t i = roots; i < after.size(); ++i)
        expect_near(after[i]->get_component<eng::Renderer>()->drawn_material(0)->color(), {1, 0.5f, 0, 1});

    h.step(2);
    expect_near(heart->drawn_material(0)->color(), {0.3f, 0.6f, 1, 1});  // the heart flashes blue
    h.run_for(1.2f);
    EXPECT_FALSE(g->red_head);
    expect_near(heart->drawn_material(0)->color(), {0.735f, 0.17f, 0.17f, 1});
}

TEST(InGame, TheAmbientEffectsDoNotPileUpDuringARun) {
    test::GameHarness h(4, k_store);
    ASSERT_TRUE(h.started()) << h.error();
    start_still_run(h);
    h.run_for(3.f);
    const size_t settled = h.scene().object_count();
    h.run_for(20.f);
    // Sparks, crowns and passing balls come and go; what lives at once stays about the same.
    EXPECT_LT(h.scene().object_count(), settled + 40);
}
