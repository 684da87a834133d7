// Pairs of objects that Bullet does not move are not dispatched again while they lie still
// relative to each other (a trigger riding on the moving track with its piece), and the events
// stay exactly those of a full narrow phase: a pair that drifts apart, even a little per step,
// or turns, or changes shape, is looked at again and ends.
#include "physics_fixture.h"
#include "platform/physics/detail/world_impl.h"

namespace physics_test {

namespace {

struct StillPairsTest : PhysicsTest {
    const detail::StillPairs& still() { return world.impl().dispatcher.still; }
    // The track's motion: everything moves by the same step.
    static void ride(std::initializer_list<GameObject*> objects, Vec3 step) {
        for (GameObject* g : objects) g->transform().translate(step, Space::World);
    }
};

}  // namespace

TEST_F(StillPairsTest, TriggerRidingWithItsPieceEntersOnceAndIsNotDispatchedAgain) {
    GameObject* piece = box("Piece", {0, 0, 0}, {2, 1, 10});
    GameObject* zone = box("Zone", {0, 0.6f, 0}, {1, 1, 1}, false, true);
    Recorder* zr = recorder(zone);
    steps(1);
    const uint64_t dispatched = still().dispatched();
    for (int i = 0; i < 200; ++i) {
        ride({piece, zone}, {0, -0.01f, -0.14f});  // far from the origin by the end: rounding grows
        steps(1);
    }
    EXPECT_EQ(zr->log, std::vector<std::string>{"trigger_enter Piece"});
    EXPECT_LE(still().dispatched() - dispatched, 2u);
    EXPECT_GE(still().skipped(), 195u);
}

namespace {

enum class Change { Drift, Jump, Turn, Resize };

struct StillPairsChange : StillPairsTest, ::testing::WithParamInterface<Change> {};

}  // namespace

// Each way a still pair can stop being still ends its contact on time.
TEST_P(StillPairsChange, PairThatStopsBeingStillIsLookedAtAgainAndEnds) {
    // A long thin piece; the zone sits over its far end and reaches 2 mm into its top.
    GameObject* piece = box("Piece", {0, 0, 0}, {0.2f, 1, 4});
    GameObject* zone = box("Zone", {0, 0.5f - 0.002f + 0.25f, 1.5f}, {0.5f, 0.5f, 0.5f}, false, true);
    Recorder* zr = recorder(zone);
    steps(3);
    ASSERT_EQ(zr->log, std::vector<std::string>{"trigger_enter Piece"});
    int steps_to_exit = 0;
    for (; steps_to_exit < 400 && zr->count("trigger_exit Piece") == 0; ++steps_to_exit) {
        ride({piece, zone}, {0, 0, -0.14f});
        switch (GetParam()) {
            // 50 micrometres a step: each step is within the still tolerance, the sum is not.
            case Change::Drift:
                zone->transform().translate({0, 5e-5f, 0}, Space::World);
                break;
            case Change::Jump:
                if (steps_to_exit == 10) zone->transform().translate({0, 0.01f, 0}, Space::World);
                break;
            case Change::Turn:
                // The piece swings round under the zone, leaving nothing below it.
                if (steps_to_exit == 10) piece->transform().set_rotation(euler({0, 90, 0}));
                break;
            case Change::Resize:
                if (steps_to_exit == 10) piece->get_component<BoxCollider>()->set_size({0.2f, 0.9f, 4});
                break;
        }
        steps(1);
    }
    EXPECT_EQ(zr->log, (std::vector<std::string>{"trigger_enter Piece", "trigger_exit Piece"}));
    if (GetParam() == Change::Drift) {
        // 2 mm of overlap and the 1 mm touching distance: 60 steps of 50 micrometres, as a full
        // narrow phase finds; the tolerance may add a step or two.
        EXPECT_GE(steps_to_exit, 60);
        EXPECT_LE(steps_to_exit, 62);
    } else {
        EXPECT_EQ(steps_to_exit, 11);
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, StillPairsChange,
                         ::testing::Values(Change::Drift, Change::Jump, Change::Turn, Change::Resize));

TEST_F(StillPairsTest, DynamicBodiesAreAlwaysDispatched) {
    box("Floor", {0, 0, 0}, {10, 1, 10});
    GameObject* head = ball("Head", {0, 1.0f, 0});
    Recorder* hr = recorder(head);
    steps(60);
    EXPECT_EQ(still().skipped(), 0u);
    EXPECT_EQ(hr->changes(), std::vector<std::string>{"enter Floor"});
    EXPECT_NEAR(head->transform().position().y, 1.0f, 0.02f);  // resting on the floor
}

TEST_F(StillPairsTest, ARecreatedPairIsNeverAnsweredFromAnOldRecord) {
    GameObject* piece = box("Piece", {0, 0, 0}, {2, 1, 2});
    GameObject* zone = box("Zone", {0, 0.6f, 0}, {1, 1, 1}, false, true);
    Recorder* pr = recorder(piece);
    steps(5);
    // Off and on again in the same place: a new Bullet pair, which must be dispatched.
    zone->get_component<BoxCollider>()->set_enabled(false);
    steps(1);
    zone->get_component<BoxCollider>()->set_enabled(true);
    steps(5);
    EXPECT_EQ(pr->log, (std::vector<std::string>{"trigger_enter Zone", "trigger_exit Zone", "trigger_enter Zone"}));
    // Records of pairs that are gone are dropped.
    piece->get_component<BoxCollider>()->set_enabled(false);
    steps(130);
    EXPECT_EQ(still().size(), 0u);
}

}  // namespace physics_test
