/*
 * Drives routines and calls delayed by name through whole scene frames, and checks in which frame
 * and phase each one goes on. Components append to an event list from their hooks and routines; a
 * test steps the frame by a fixed time and compares the list with the expected order. The clock is
 * shared by the whole process, so the fixture resets it before each test. Ending a component or
 * its object, or cancelling its calls, must leave nothing behind that fires in later frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/reflect.h"
#include "platform/core/scene.h"
#include "platform/core/scene_frame.h"
#include "platform/core/run_state.h"
#include "platform/core/time.h"

using namespace eng;

namespace {

std::vector<std::string> g_events;

// Its update also logs on each frame, so tests that look at routines or pings have to filter those
// entries out.
struct Probe : Component {
    Routine waits() {
        g_events.push_back("begin");
        co_await wait_seconds(0.1f);
        g_events.push_back("after 0.1 at frame " + std::to_string(time().frame_count()));
        co_await end_of_frame();
        g_events.push_back("end of frame " + std::to_string(time().frame_count()));
        co_await next_frame();
        g_events.push_back("next frame " + std::to_string(time().frame_count()));
    }
    // The tests recognise this entry by its leading "ping", so the text must keep that start.
    void ping() { g_events.push_back("ping at frame " + std::to_string(time().frame_count())); }
    void update() override { g_events.push_back("update"); }
};

struct RoutineTest : ::testing::Test {
    Scene scene;
    SceneFrame frame;  // the engine's frame, without physics, animation or drawing
    void step(Scene& s, float dt) { frame.run(s, dt); }
    void SetUp() override {
        run_state().reset();
        g_events.clear();
        // The registry outlives a single test, so the type is added only once. The name given to
        // op is the one invoke later uses to find the method.
        if (!registry().find("Probe")) registry().add<Probe>("Probe").op("ping", &Probe::ping);
    }
};

}  // namespace

TEST_F(RoutineTest, RoutineRunsToFirstWaitThenResumesAtEachPhase) {
    auto* p = scene.create_object("p")->add_component<Probe>();
    p->start_routine(p->waits());
    // No frame has run yet: start_routine itself carries the routine as far as its first wait.
    ASSERT_EQ(g_events, std::vector<std::string>{"begin"});
    g_events.clear();
    for (int i = 0; i < 8; ++i) step(scene, 0.02f);
    std::vector<std::string> timeline;
    for (auto& e : g_events)
        if (e != "update") timeline.push_back(e);
    // 0.1 s at 0.02 s frames is reached on frame 5; end of frame the same frame; next frame after it.
    EXPECT_EQ(timeline, (std::vector<std::string>{"after 0.1 at frame 5", "end of frame 5", "next frame 6"}));
}

TEST_F(RoutineTest, DestroyedComponentNeverResumesAndItsCallsAreDropped) {
    GameObject* g = scene.create_object("p");
    auto* p = g->add_component<Probe>();
    p->start_routine(p->waits());
    p->invoke("ping", 0.05f);
    scene.destroy(g);
    EXPECT_TRUE(g->alive()) << "destruction waits for the end of the frame";
    step(scene, 0.02f);
    EXPECT_TRUE(g->destroyed());
    // Drops the "begin" logged by start_routine, so whatever appears afterwards comes from a frame
    // after the destruction. Ten frames make 0.2 s, past both the 0.1 s wait and the 0.05 s call.
    g_events.clear();
    for (int i = 0; i < 10; ++i) step(scene, 0.02f);
    EXPECT_TRUE(g_events.empty());
}

TEST_F(RoutineTest, DelayedCallByNameAndCancel) {
    auto* p = scene.create_object("p")->add_component<Probe>();
    p->invoke("ping", 0.05f);
    p->invoke("ping", 0.5f);
    EXPECT_TRUE(p->is_invoking("ping"));
    // Four frames make 0.08 s: the call due at 0.05 s is made and the one due at 0.5 s is still
    // pending when it is cancelled. The 40 frames after that add 0.8 s, enough to expose a call
    // that survived.
    for (int i = 0; i < 4; ++i) step(scene, 0.02f);
    p->cancel_invokes();
    for (int i = 0; i < 40; ++i) step(scene, 0.02f);
    int pings = 0;
    // rfind with position 0 tests for a prefix, and the comparison adds 1 for each match.
    for (auto& e : g_events) pings += e.rfind("ping", 0) == 0;
    EXPECT_EQ(pings, 1);
    EXPECT_FALSE(p->is_invoking("ping"));
}

TEST_F(RoutineTest, DeactivatingTheObjectEndsItsRoutines) {
    GameObject* g = scene.create_object("p");
    auto* p = g->add_component<Probe>();
    p->start_routine(p->waits());
    g->set_active(false);
    // Activating the object again lets update run but must not revive the routine, which would
    // otherwise log within the next ten frames.
    g->set_active(true);
    g_events.clear();
    for (int i = 0; i < 10; ++i) step(scene, 0.02f);
    for (auto& e : g_events) EXPECT_EQ(e, "update");
}

namespace {
// Both routines note the real time in tenths of a second, rounded, so small errors from summing
// frame times do not change the text: about 2.0 s gives 20.
struct Clocked : Component {
    std::vector<std::string>* out = nullptr;
    Routine game_wait() {
        co_await wait_seconds(1.f);
        out->push_back("game " + std::to_string(static_cast<int>(time().realtime() * 10 + 0.5f)));
    }
    Routine real_wait() {
        co_await wait_realtime(1.f);
        out->push_back("real " + std::to_string(static_cast<int>(time().realtime() * 10 + 0.5f)));
    }
};
}  // namespace

TEST_F(RoutineTest, GameTimeWaitsFollowTheTimeScaleAndRealTimeWaitsDoNot) {
    std::vector<std::string> out;
    auto* c = scene.create_object("c")->add_component<Clocked>();
    c->out = &out;
    c->start_routine(c->game_wait());
    c->start_routine(c->real_wait());
    // The scale changes after both waits have begun, so a wait has to follow the scale as it runs.
    // Each 0.01 s frame now adds 0.005 s of game time, and the game wait needs 200 of the 250
    // frames.
    time().set_time_scale(0.5f);
    for (int i = 0; i < 250; ++i) step(scene, 0.01f);
    time().set_time_scale(1.f);
    // Real 1.0 s is reached first; game time runs at half speed and reaches 1.0 at real 2.0 s.
    EXPECT_EQ(out, (std::vector<std::string>{"real 10", "game 20"}));
}

namespace {
// The hooks use this pointer unchecked, so it must point to a live list for as long as a Phases
// component can still run a hook, on_destroy included.
std::vector<std::string>* g_order = nullptr;
struct Phases : Component {
    void start() override { g_order->push_back("start"); }
    void update() override { g_order->push_back("update"); }
    void late_update() override { g_order->push_back("late"); }
    void fixed_update() override { g_order->push_back("fixed"); }
    // Nothing is logged before the first wait, so starting the routine outside a frame leaves no
    // entry in the order.
    Routine r() {
        for (;;) {
            co_await next_frame();
            g_order->push_back("routine");
            co_await end_of_frame();
            g_order->push_back("end");
        }
    }
    void on_destroy() override { g_order->push_back("destroyed"); }
};
}  // namespace

TEST_F(RoutineTest, OneFrameRunsItsPhasesInTheEngineOrder) {
    std::vector<std::string> order;
    g_order = &order;
    GameObject* g = scene.create_object("g");
    auto* p = g->add_component<Phases>();
    p->start_routine(p->r());
    // Destroying the object while frame 2 is drawn shows that its end-of-frame routine still runs
    // before the removal.
    frame.hooks.draw = [&] {
        if (time().frame_count() == 2) scene.destroy(g);
    };
    for (int i = 0; i < 2; ++i) frame.run(scene, 0.02f);
    // No physics step before Start; a destroyed object's hooks run at the very end.
    EXPECT_EQ(order, (std::vector<std::string>{"start", "update", "routine", "late", "end", "fixed", "update",
                                               "routine", "late", "end", "destroyed"}));
    g_order = nullptr;
}

namespace {
struct SelfStopper : Component {
    int after = 0;
    Routine deactivate_self() {
        co_await next_frame();
        game_object()->set_active(false);  // ends this very routine while it runs
        // The counter lives in the component, which deactivation leaves alive, so the test can
        // read it after the routine has ended.
        ++after;                           // the frame is still alive until it suspends
        co_await next_frame();
        ++after;  // never reached
    }
};
}  // namespace

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectEndsAtItsNextWaitWithoutHarm) {
    GameObject* g = scene.create_object("g");
    auto* s = g->add_component<SelfStopper>();
    s->start_routine(s->deactivate_self());
    for (int i = 0; i < 5; ++i) step(scene, 0.02f);
    EXPECT_EQ(s->after, 1);
    // Activating the object must not resume the ended routine, so the count stays at 1.
    g->set_active(true);
    for (int i = 0; i < 5; ++i) step(scene, 0.02f);
    EXPECT_EQ(s->after, 1);
}

namespace {
struct Canceller : Component {
    Component* other = nullptr;
    void cancel_other() { other->cancel_invokes(); }
};
}  // namespace

TEST_F(RoutineTest, ADelayedCallCancelledByAnotherDueTheSameFrameIsNotMade) {
    // The other component is reached through a plain pointer, but the call itself goes by name and
    // needs this registration.
    if (!registry().find("Canceller")) registry().add<Canceller>("Canceller").op("cancel_other", &Canceller::cancel_other);
    auto* victim = scene.create_object("v")->add_component<Probe>();
    auto* killer = scene.create_object("k")->add_component<Canceller>();
    killer->other = victim;
    // Both calls fall due in the third frame, at 0.06 s. The cancelling one is queued first, so
    // the ping is already due when it is cancelled and must still be dropped.
    killer->invoke("cancel_other", 0.05f);
    victim->invoke("ping", 0.05f);
    for (int i = 0; i < 10; ++i) step(scene, 0.02f);
    for (auto& e : g_events) EXPECT_EQ(e.rfind("ping", 0), std::string::npos) << e;
}
