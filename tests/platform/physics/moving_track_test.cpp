// The track moves, not the ball: colliders the game moves by writing transforms must carry no
// velocity into their contacts, wake what rests on them, and never let a stall tunnel a ball.
#include "physics_fixture.h"

namespace physics_test {

namespace {

enum class Mover { ColliderOnly, KinematicBody };

struct MovingTrackTest : PhysicsTest, ::testing::WithParamInterface<Mover> {
    bool kinematic() const { return GetParam() == Mover::KinematicBody; }
};

}  // namespace

TEST_P(MovingTrackTest, BallRestingOnSlidingPieceIsNotDraggedOrTurned) {
    GameObject* piece = box("Piece", {0, 0, 0}, {40, 1, 40}, kinematic());
    GameObject* head = ball("Head", {0, 1.0f, 0});
    steps(50);  // settle
    const Vec3 rest = head->transform().position();
    const Quat turn = head->transform().rotation();
    ASSERT_NEAR(rest.y, 1.0f, 0.05f);

    // Slide sideways and backward at track speed (22 units/s), written every step.
    for (int i = 0; i < 30; ++i) {
        piece->transform().translate({0.1f, 0, -0.44f}, Space::World);
        steps(1);
    }
    Vec3 now = head->transform().position();
    EXPECT_NEAR(now.x, rest.x, 0.02f);
    EXPECT_NEAR(now.z, rest.z, 0.02f);
    EXPECT_NEAR(now.y, rest.y, 0.02f);
    EXPECT_TRUE(same_rotation(head->transform().rotation(), turn));
    EXPECT_LT(glm::length(body(head)->velocity()), 0.05f);
}

TEST_P(MovingTrackTest, SleepingBallFallsWhenItsPieceDropsAway) {
    GameObject* piece = box("Piece", {0, 0, 0}, {4, 1, 4}, kinematic());
    GameObject* head = ball("Head", {0, 1.0f, 0});
    steps(200);  // four seconds: long enough for the ball to fall asleep
    piece->transform().translate({0, -3, 0}, Space::World);
    steps(50);
    EXPECT_LT(head->transform().position().y, 0.f);
}

INSTANTIATE_TEST_SUITE_P(Movers, MovingTrackTest, ::testing::Values(Mover::ColliderOnly, Mover::KinematicBody),
                         [](const auto& info) {
                             return info.param == Mover::ColliderOnly ? "ColliderOnly" : "KinematicBody";
                         });

TEST_F(PhysicsTest, FrameStallDoesNotTunnelAFallingBallThroughAPiece) {
    box("Piece", {0, 0, 0}, {10, 0.2f, 10});
    GameObject* head = ball("Head", {0, 30, 0}, 0.3f);
    frame(1.f / 60.f);
    // A long stall every frame: each is clamped to a third of a second of fixed steps.
    for (int i = 0; i < 12; ++i) frame(1.5f);
    EXPECT_NEAR(head->transform().position().y, 0.1f + 0.3f, 0.05f);
}

TEST_F(PhysicsTest, DynamicChildFollowsItsMovingParentAndKeepsItsVelocity) {
    // A pickup ball lies on a piece as its child, gravity off: moving the piece moves it.
    GameObject* piece = box("Piece", {0, 0, 0}, {4, 1, 40});
    GameObject* pickup = ball("Pickup", {0, 2, 0}, 0.25f, false);
    pickup->transform().set_parent(&piece->transform());
    body(pickup)->set_velocity({0, 0, 1});
    steps(1);
    for (int i = 0; i < 10; ++i) {
        piece->transform().translate({0, 0, -0.5f}, Space::World);
        steps(1);
    }
    // 11 steps of 1 unit/s forward, and 5 units back with the piece.
    EXPECT_NEAR(pickup->transform().position().z, 0.22f - 5.f, 1e-3f);
    EXPECT_NEAR(body(pickup)->velocity().z, 1.f, 1e-4f);
}

}  // namespace physics_test
