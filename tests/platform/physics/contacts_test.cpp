// Contact begin / persist / end and trigger enter / exit, as the game's components hear them.
#include "physics_fixture.h"

namespace physics_test {

// Brings balls and boxes together and compares what the Recorder components on either side heard.
// The path is the same throughout: a step finds contacts, the world calls the components, and
// Recorder logs the event with the other object's name, then runs its optional reaction, which may
// destroy, disable or alter objects in the middle of the callback. Recorders are therefore
// attached before the steps that matter. Checks use changes() where the number of stay entries
// depends on timing, and the raw log where even a stay would be wrong.
TEST_F(PhysicsTest, ContactBeginsPersistsAndEndsOnBothObjects) {
    GameObject* floor = box("Floor", {0, 0, 0}, {10, 1, 10});
    GameObject* head = ball("Head", {0, 1.2f, 0});
    Recorder* hr = recorder(head);
    Recorder* fr = recorder(floor);
    // The ball's underside starts 0.2 above the floor's top at y = 0.5, so it lands after about 10
    // steps and has some 20 left to gather stay entries.
    steps(30);
    // An ASSERT, since the code below calls front() on the lists and must not run if nothing was
    // recorded.
    ASSERT_EQ(hr->changes(), std::vector<std::string>{"enter Floor"});
    EXPECT_EQ(fr->changes(), std::vector<std::string>{"enter Head"});
    EXPECT_GT(hr->count("stay Floor"), 10);
    // Persist follows begin, never precedes it.
    EXPECT_EQ(hr->log.front(), "enter Floor");

    // A collision describes the other party as the receiver sees it: the floor has no body, so the
    // ball gets a null rigidbody, and the normal points toward whoever receives it, opposite for
    // the two sides.
    const Collision& c = hr->collisions.front();
    EXPECT_EQ(c.collider, floor->get_component<Collider>());
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_GT(c.normal.y, 0.99f);  // toward the ball
    EXPECT_NEAR(c.point.y, 0.5f, 0.02f);
    EXPECT_LT(fr->collisions.front().normal.y, -0.99f);  // toward the floor
    EXPECT_EQ(fr->collisions.front().rigidbody, body(head));

    head->transform().set_position({0, 5, 0});
    // Counted after the move but before the next step. An unchanged count afterwards shows that
    // the separated pair gets an exit and no further stay.
    const size_t stays = static_cast<size_t>(hr->count("stay Floor"));
    steps(3);
    EXPECT_EQ(hr->changes(), (std::vector<std::string>{"enter Floor", "exit Floor"}));
    EXPECT_EQ(fr->changes(), (std::vector<std::string>{"enter Head", "exit Head"}));
    EXPECT_EQ(static_cast<size_t>(hr->count("stay Floor")), stays);
}

namespace {

// What the visiting collider hangs on: no body at all, a kinematic body or a dynamic one.
enum class Visitor { Static, Kinematic, Dynamic };

struct TriggerTest : PhysicsTest, ::testing::WithParamInterface<Visitor> {};

}  // namespace

TEST_P(TriggerTest, StaticTriggerMeetsEveryKindOfCollider) {
    // A trigger without a body, filling z from -1 to 1.
    GameObject* volume = box("Volume", {0, 0, 0}, {2, 2, 2}, false, true);
    GameObject* visitor = nullptr;
    if (GetParam() == Visitor::Dynamic) {
        visitor = ball("Visitor", {0, 0, -3}, 0.5f, false);
        body(visitor)->set_velocity({0, 0, 5});  // flies through in about 1.2 s
    } else {
        visitor = box("Visitor", {0, 0, -3}, {1, 1, 1}, GetParam() == Visitor::Kinematic);
    }
    Recorder* vr = recorder(volume);
    Recorder* sr = recorder(visitor);
    for (int i = 0; i < 60; ++i) {
        // Visitors without a dynamic body are moved by writing the transform, 0.1 a step, the same
        // pace as the ball's 5 * 0.02. All three go from z = -3 to about 3 in 60 steps.
        if (GetParam() != Visitor::Dynamic) visitor->transform().translate({0, 0, 0.1f}, Space::World);
        steps(1);
    }
    // The whole log is compared, not changes(), so this also shows that triggers send no stay
    // events.
    EXPECT_EQ(vr->log, (std::vector<std::string>{"trigger_enter Visitor", "trigger_exit Visitor"}));
    EXPECT_EQ(sr->log, (std::vector<std::string>{"trigger_enter Volume", "trigger_exit Volume"}));
    // A trigger stops nothing.
    if (GetParam() == Visitor::Dynamic) {
        EXPECT_GT(visitor->transform().position().z, 2.f);
    }
}

INSTANTIATE_TEST_SUITE_P(Visitors, TriggerTest,
                         ::testing::Values(Visitor::Static, Visitor::Kinematic, Visitor::Dynamic),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Visitor::Static:
                                     return "Static";
                                 case Visitor::Kinematic:
                                     return "Kinematic";
                                 default:
                                     return "Dynamic";
                             }
                         });

TEST_F(PhysicsTest, DestroyingObjectsInsideCallbacksIsSafe) {
    box("Floor", {0, 0, 0}, {10, 1, 10});
    // Spans y 0.75 to 1.25, just above the floor. The head, falling from 3, reaches it with its
    // centre near 1.75 and lands only at 1.0, so the trigger event comes first.
    GameObject* pickup = box("Pickup", {0, 1, 0}, {0.5f, 0.5f, 0.5f}, false, true);
    GameObject* head = ball("Head", {0, 3, 0});
    GameObject* other = ball("Other", {3, 1.2f, 0});
    Recorder* hr = recorder(head);
    // The head eats the pickup and destroys itself when it lands.
    hr->react = [&](Recorder& r, const std::string& what, GameObject* o) {
        // Destroys the other party from inside the callback; the next line destroys the receiver
        // itself.
        if (what == "trigger_enter") r.scene().destroy(o);
        if (what == "enter" && o->name() == "Floor") r.scene().destroy(r.game_object());
    };
    Recorder* fr = recorder(scene.find("Floor"));
    recorder(other)->react = [&](Recorder& r, const std::string& what, GameObject*) {
        if (what == "enter") r.scene().destroy(r.game_object());
    };
    for (int i = 0; i < 60; ++i) steps(1);  // a frame end after every step
    EXPECT_TRUE(pickup->destroyed());
    EXPECT_TRUE(head->destroyed());
    EXPECT_TRUE(other->destroyed());
    // The pickup's removal ends the head's trigger contact before the head lands.
    EXPECT_EQ(hr->changes(), (std::vector<std::string>{"trigger_enter Pickup", "trigger_exit Pickup", "enter Floor"}));
    // The floor hears both begins, and both ends once the balls have gone.
    EXPECT_EQ(fr->count("enter Head"), 1);
    // The exit must arrive even though the ball that left was destroyed, and exactly once.
    EXPECT_EQ(fr->count("exit Head"), 1);
    EXPECT_EQ(fr->count("enter Other"), 1);
    EXPECT_EQ(fr->count("exit Other"), 1);
    // The floor's collider is the one left, and no pair may still refer to the removed ones.
    EXPECT_EQ(world.stats().colliders, 1);
    EXPECT_EQ(world.stats().touching_pairs, 0);
}

TEST_F(PhysicsTest, DisablingOwnColliderInCallbackEndsContactForThePartnerOnly) {
    // As the run-lost sequence does: the head's collider is switched off on a begin.
    GameObject* floor = box("Floor", {0, 0, 0}, {10, 1, 10});
    GameObject* head = ball("Head", {0, 1.2f, 0});
    Recorder* hr = recorder(head);
    Recorder* fr = recorder(floor);
    hr->react = [](Recorder& r, const std::string& what, GameObject*) {
        if (what == "enter") r.get_component<SphereCollider>()->set_enabled(false);
    };
    steps(40);
    // The raw log shows that the head hears neither a stay nor an exit once its own collider is
    // off, while the floor still gets its exit.
    EXPECT_EQ(hr->log, std::vector<std::string>{"enter Floor"});
    EXPECT_EQ(fr->changes(), (std::vector<std::string>{"enter Head", "exit Head"}));
    // With no collider the ball falls through.
    EXPECT_LT(head->transform().position().y, 0.5f);
    // Switching a collider off does not cut its link to the body.
    EXPECT_EQ(hr->get_component<SphereCollider>()->attached_rigidbody(), body(head));
}

TEST_F(PhysicsTest, DisabledComponentsAndInactiveObjectsHearNothing) {
    GameObject* floor = box("Floor", {0, 0, 0}, {10, 1, 10});
    GameObject* head = ball("Head", {0, 1.2f, 0});
    GameObject* hidden = ball("Hidden", {3, 1.2f, 0});
    Recorder* on = recorder(head);
    // Added directly because recorder() would hand back the Recorder already on the head. Two on
    // one object show that the enabled flag is honoured per component.
    Recorder* off = head->add_component<Recorder>();
    off->set_enabled(false);
    Recorder* floor_rec = recorder(floor);
    hidden->set_active(false);
    steps(30);
    EXPECT_EQ(on->changes(), std::vector<std::string>{"enter Floor"});
    EXPECT_TRUE(off->log.empty());
    EXPECT_EQ(floor_rec->changes(), std::vector<std::string>{"enter Head"});
    // An inactive object takes no part at all: it has not moved.
    EXPECT_FLOAT_EQ(hidden->transform().position().y, 1.2f);
}

TEST_F(PhysicsTest, ChildColliderOfABodyReportsToBothObjects) {
    // A hoop: a kinematic body with its colliders on children.
    GameObject* hoop = scene.create_object("Hoop");
    hoop->add_component<Rigidbody>()->set_kinematic(true);
    GameObject* gate = scene.create_object("Gate", &hoop->transform());
    // The hoop sits at the origin, so the gate's near face is at z = 1.9. The ball covers 0.08 a
    // step and touches with its centre at 1.4, after about 43 steps.
    gate->transform().set_local_position({0, 0, 2});
    gate->add_component<BoxCollider>()->set_size({4, 4, 0.2f});
    Recorder* hoop_rec = recorder(hoop);
    Recorder* gate_rec = recorder(gate);
    GameObject* head = ball("Head", {0, 0, -2}, 0.5f, false);
    Recorder* head_rec = recorder(head);
    body(head)->set_velocity({0, 0, 4});
    steps(1);
    // The gate has no body of its own, so its collider attaches to the one on its parent.
    EXPECT_EQ(gate->get_component<Collider>()->attached_rigidbody(), body(hoop));
    steps(60);
    EXPECT_EQ(gate_rec->count("enter Head"), 1);
    EXPECT_EQ(hoop_rec->count("enter Head"), 1);
    // The gate stopped the ball short of it.
    EXPECT_LT(head->transform().position().z, 2.f);
    ASSERT_FALSE(head_rec->collisions.empty());
    // The ball is told of the object holding the collider, the gate, along with the body that owns
    // it, the hoop's.
    EXPECT_EQ(head_rec->collisions.front().other, gate);
    EXPECT_EQ(head_rec->collisions.front().rigidbody, body(hoop));
}

TEST_F(PhysicsTest, ColliderTurnedTriggerEndsItsContactAndEntersAsTrigger) {
    // A pickup ball lands on a piece, stops falling and becomes a trigger.
    GameObject* piece = box("Piece", {0, 0, 0}, {10, 1, 10});
    GameObject* pickup = ball("Pickup", {0, 1.5f, 0}, 0.25f);
    Recorder* pr = recorder(pickup);
    pr->react = [](Recorder& r, const std::string& what, GameObject*) {
        // Reacts to the solid contact alone, so the trigger_enter that follows does not run this
        // again.
        if (what != "enter") return;
        // Gravity and speed must go as well: a trigger is not held up by the piece, and the ball
        // would sink through it.
        r.get_component<Rigidbody>()->set_use_gravity(false);
        r.get_component<Rigidbody>()->set_velocity({0, 0, 0});
        r.get_component<SphereCollider>()->set_trigger(true);
    };
    steps(60);
    // Changing the collider's kind ends the solid contact before the trigger one begins, although
    // the two shapes never parted.
    EXPECT_EQ(pr->changes(), (std::vector<std::string>{"enter Piece", "exit Piece", "trigger_enter Piece"}));
    EXPECT_NEAR(pickup->transform().position().y, 0.75f, 0.05f);
    (void)piece;
}

TEST_F(PhysicsTest, ChainBallsOnLayer13CollideAsSolids) {
    box("Floor", {0, 0, 0}, {10, 1, 10});
    GameObject* low = ball("Low", {0, 1.0f, 0});
    GameObject* high = ball("High", {0, 2.5f, 0});
    low->set_layer(13);
    high->set_layer(13);
    steps(100);
    // Floor top 0.5, plus the low ball's diameter 1, plus the high ball's radius 0.5.
    EXPECT_NEAR(high->transform().position().y, 2.0f, 0.05f);  // stacked

    // With the layer told not to collide with itself, the top ball sinks through.
    world.set_layer_collision(13, 13, false);
    // The rule changes while the balls are already touching, so it has to end an existing contact,
    // not just prevent new ones.
    EXPECT_FALSE(world.layers_collide(13, 13));
    steps(100);
    // Both balls now rest on the floor in the same place, since the floor's layer still collides
    // with theirs.
    EXPECT_NEAR(high->transform().position().y, 1.0f, 0.05f);
}

}  // namespace physics_test

namespace physics_test {

TEST_F(PhysicsTest, BodyWithTwoCollidersReportsTheOneThatTouched) {
    GameObject* floor = box("Floor", {0, 0, 0}, {10, 1, 10});
    GameObject* g = scene.create_object("Pair");
    g->transform().set_position({0, 2, 0});
    auto* high = g->add_component<BoxCollider>();
    high->set_center({-1, 0, 0});
    auto* low = g->add_component<BoxCollider>();
    // Half a unit lower than its sibling, so this box lands while the other still hangs 0.5 above
    // the floor.
    low->set_center({1, -0.5f, 0});
    // The supporting box is off to one side, and without the freeze the body would tip over until
    // the high box touched too.
    g->add_component<Rigidbody>()->set_freeze_rotation(true);
    Recorder* fr = recorder(floor);
    steps(60);
    ASSERT_FALSE(fr->collisions.empty());
    EXPECT_EQ(fr->collisions.front().collider, low);
    EXPECT_EQ(fr->collisions.front().rigidbody, body(g));
    EXPECT_NEAR(g->transform().position().y, 1.5f, 0.03f);  // resting on the low box
    RaycastHit hit;
    // At x = -1 the ray passes clear of the low box, which spans x 0.5 to 1.5, so the hit must
    // name the high one and the body they share.
    ASSERT_TRUE(world.raycast({-1, 5, 0}, {0, -1, 0}, 10, k_all_layers, hit));
    EXPECT_EQ(hit.collider, high);
    EXPECT_EQ(hit.rigidbody, body(g));
}

TEST_F(PhysicsTest, ClearForgetsEverythingWithoutCallbacks) {
    GameObject* floor = box("Floor", {0, 0, 0}, {10, 1, 10});
    GameObject* head = ball("Head", {0, 1.0f, 0});
    Recorder* hr = recorder(head);
    steps(10);
    ASSERT_EQ(hr->changes(), std::vector<std::string>{"enter Floor"});
    // Emptied before the clear, so that any entry found later came from the clear itself or from
    // the steps after it.
    hr->log.clear();
    world.clear();
    EXPECT_EQ(world.stats().colliders, 0);
    EXPECT_EQ(world.stats().rigidbodies, 0);
    steps(5);
    EXPECT_TRUE(hr->log.empty());
    // Components left alive join again when next enabled.
    floor->get_component<Collider>()->set_enabled(false);
    // The collider was still enabled after the clear, which is why it is switched off first:
    // turning it on again is what registers it. The head's collider is not toggled and stays out,
    // so the count is 1.
    floor->get_component<Collider>()->set_enabled(true);
    EXPECT_EQ(world.stats().colliders, 1);
    RaycastHit hit;
    EXPECT_TRUE(world.raycast({0, 5, 0}, {0, -1, 0}, 10, k_all_layers, hit));
}

}  // namespace physics_test
