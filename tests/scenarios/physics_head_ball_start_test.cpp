// The head ball at the start of a level, in the real scene: whatever order the scene's objects
// wake in and whatever the seed lays out, it is one solid body resting on the first path piece
// while the start screen waits. (Once it started inside a randomly placed obstacle: the first
// physics step reported the contact, the run was lost, its collider was switched off and the
// bare body fell through the piece - in some creation orders and not in others.)
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/chain/path_generator.h"
#include "platform/core/game_object.h"
#include "platform/core/services.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "tests/support/game_harness.h"

namespace {

using Order = eng::SceneBuilder::CreationOrder;

struct StartCase {
    const char* name;
    Order order;
};

struct HeadBallStart : ::testing::TestWithParam<StartCase> {};

TEST_P(HeadBallStart, RestsOnTheFirstPieceAsOneSolidBody) {
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        test::GameHarness h(seed, {}, false, GetParam().order);
        ASSERT_TRUE(h.started()) << h.error();
        eng::GameObject* ball = h.find("HeadBall");
        ASSERT_NE(ball, nullptr);
        auto* rb = ball->get_component<eng::Rigidbody>();
        auto* col = ball->get_component<eng::SphereCollider>();
        ASSERT_TRUE(rb && col);
        auto* world = eng::service<eng::PhysicsWorld>();
        ASSERT_NE(world, nullptr);

        float lowest = 1e9f;
        for (int frame = 0; frame < 60; ++frame) {
            h.step();
            lowest = std::min(lowest, ball->transform().position().y);
        }
        EXPECT_NEAR(lowest, 20.075f, 0.01f);
        EXPECT_NEAR(rb->velocity().y, 0.f, 0.05f);
        EXPECT_TRUE(col->enabled());
        EXPECT_EQ(col->attached_rigidbody(), rb);
        auto* gen = PathgeneratorNS::PathGenerator::alter_addpath;
        ASSERT_NE(gen, nullptr);
        EXPECT_FALSE(gen->run_over()) << gen->end_reason();
        // A ray from just above the ball meets the ball itself: its collider is part of the
        // body, not left out of the world.
        eng::RaycastHit hit;
        const eng::Vec3 p = ball->transform().position();
        ASSERT_TRUE(world->raycast(p + eng::Vec3(0, 0.12f, 0), {0, -1, 0}, 1.f, eng::k_all_layers, hit));
        EXPECT_EQ(hit.collider, col);
        EXPECT_EQ(hit.rigidbody, rb);
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, HeadBallStart,
                         ::testing::Values(StartCase{"AsWritten", Order::AsWritten},
                                           StartCase{"Reversed", Order::Reversed},
                                           StartCase{"Shuffled", Order::Shuffled}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
