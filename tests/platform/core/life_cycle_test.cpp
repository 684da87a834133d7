// A component's life cycle through every way an object and a component change: awake once,
// on_enable and on_disable strictly alternating and only while woken, enabled and in an active
// object, on_destroy only for a woken component, and routines ending with deactivation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/run_state.h"
#include "platform/core/time.h"

using namespace eng;

namespace {

// Hooks of every component append here, so the order between components is recorded as well as the
// order within one.
std::vector<std::string> g_log;

// The tag is read when a hook fires, so hooks that already ran inside add_component are logged
// without it; the tests throw those entries away with take().
struct Hooks : Component {
    std::string tag;
    void awake() override { g_log.push_back(tag + " awake"); }
    void on_enable() override { g_log.push_back(tag + " enable"); }
    void on_disable() override { g_log.push_back(tag + " disable"); }
    void on_destroy() override { g_log.push_back(tag + " destroy"); }
    // No test here advances the clock, so this line can only reach the log if a routine is resumed
    // when it should have ended.
    Routine waits() {
        co_await wait_seconds(100.f);
        g_log.push_back(tag + " routine went on");
    }
};

// Empties the log as it returns it, so each expectation sees just the events since the previous
// take().
std::vector<std::string> take() { return std::exchange(g_log, {}); }
using Log = std::vector<std::string>;

struct LifeCycleTest : ::testing::Test {
    Scene scene;
    void SetUp() override {
        run_state().reset();
        g_log.clear();
    }
};

}  // namespace

TEST_F(LifeCycleTest, EnablingAndActivatingAlternateTheHooks) {
    GameObject* parent = scene.create_object("parent");
    GameObject* child = scene.create_object("child", &parent->transform());
    Hooks* h = child->add_component<Hooks>();  // a live object's component wakes at once
    h->tag = "c";
    take();
    h->set_enabled(false);
    // The repeated call changes no state and must add no second "c disable".
    h->set_enabled(false);
    h->set_enabled(true);
    EXPECT_EQ(take(), (Log{"c disable", "c enable"}));

    // The routine runs to its wait at once, so there is one wait for the deactivation below to
    // remove. Activating the child again must not bring it back.
    h->start_routine(h->waits());
    parent->set_active(false);
    EXPECT_EQ(take(), (Log{"c disable"}));
    h->set_enabled(false);  // nothing runs in an inactive object
    h->set_enabled(true);
    child->set_active(false);
    parent->set_active(true);  // the child stays inactive through its own flag
    EXPECT_EQ(take(), Log{});
    child->set_active(true);
    EXPECT_EQ(take(), (Log{"c enable"}));
    EXPECT_EQ(scene.waiting_routines(), 0u) << "deactivation ends the routines";

    h->set_enabled(false);
    parent->set_active(false);
    parent->set_active(true);
    EXPECT_EQ(take(), (Log{"c disable"}));  // a disabled component stays quiet
    h->set_enabled(true);
    EXPECT_EQ(take(), (Log{"c enable"}));
}

TEST_F(LifeCycleTest, AComponentOfAnInactiveOrDormantObjectWakesWhenItGoesLive) {
    GameObject* off = scene.create_object("off");
    off->set_active(false);
    Hooks* h = off->add_component<Hooks>();
    // Waking is put off while the object is inactive, so the tag is set in time to show in "off
    // awake".
    h->tag = "off";
    EXPECT_EQ(take(), Log{});
    off->set_active(true);
    EXPECT_EQ(take(), (Log{"off awake", "off enable"}));

    GameObject* dormant = scene.create_dormant("dormant");
    dormant->add_component<Hooks>()->tag = "d";
    EXPECT_EQ(take(), Log{});
    scene.make_live(dormant);
    EXPECT_EQ(take(), (Log{"d awake", "d enable"}));
    off->set_active(false);
    off->set_active(true);
    EXPECT_EQ(take(), (Log{"off disable", "off enable"})) << "awake runs once";
}

TEST_F(LifeCycleTest, DestructionDisablesThenDestroysAndANeverWokenComponentGetsNeither) {
    GameObject* a = scene.create_object("a");
    Hooks* h = a->add_component<Hooks>();
    h->tag = "a";
    GameObject* never = scene.create_object("never");
    never->set_active(false);
    never->add_component<Hooks>()->tag = "never";
    GameObject* b = scene.create_object("b");
    Hooks* hb = b->add_component<Hooks>();
    hb->tag = "b";
    take();
    scene.destroy(a);
    scene.destroy(never);
    // This queues the component alone and not its object b, which is still toggled further down.
    // It is removed before a's component although a was queued first.
    scene.destroy(static_cast<Component*>(hb));
    EXPECT_EQ(take(), Log{}) << "destruction waits for the end of the frame";
    scene.flush_destroyed();
    EXPECT_EQ(take(), (Log{"b disable", "b destroy", "a disable", "a destroy"}));
    // The component is still read and called through h after the flush, so a destroyed component
    // has to stay addressable for a while and ignore set_enabled.
    EXPECT_TRUE(h->destroyed());
    h->set_enabled(false);
    h->set_enabled(true);
    b->set_active(false);
    b->set_active(true);
    EXPECT_EQ(take(), Log{}) << "nothing runs after destruction";
}
