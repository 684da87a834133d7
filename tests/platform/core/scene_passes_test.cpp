// The per-phase passes: each runs over the components present when it began (additions wait for
// the next pass, however much the list grows meanwhile), a pass run from inside another's hook
// leaves the outer pass intact, and once warmed up a frame's passes allocate nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/scene_frame.h"
#include "platform/core/run_state.h"
#include "platform/core/time.h"

// Counts allocations on this thread while enabled. Replacing the global operator new here
// applies to the whole test binary, which is harmless: every form (plain, array, nothrow)
// forwards to malloc and every delete to free, so they pair up under a sanitizer too.
namespace {
thread_local bool g_counting = false;
thread_local size_t g_allocations = 0;

void* counted_alloc(std::size_t n) noexcept {
    if (g_counting) ++g_allocations;
    return std::malloc(n ? n : 1);
}
void* counted_alloc_or_throw(std::size_t n) {
    if (void* p = counted_alloc(n)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return counted_alloc_or_throw(n); }
void* operator new[](std::size_t n) { return counted_alloc_or_throw(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return counted_alloc(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return counted_alloc(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

using namespace eng;

namespace {

struct Counter : Component {
    int starts = 0, updates = 0, late_updates = 0, fixed_updates = 0;
    std::function<void(Counter&)> on_update, on_late_update;
    void start() override { ++starts; }
    void update() override {
        ++updates;
        if (on_update) on_update(*this);
    }
    void late_update() override {
        ++late_updates;
        if (on_late_update) on_late_update(*this);
    }
    void fixed_update() override { ++fixed_updates; }
};

struct ScenePasses : ::testing::Test {
    Scene scene;
    void SetUp() override { run_state().reset(); }

    std::vector<Counter*> spawn(int n) {
        std::vector<Counter*> out;
        for (int i = 0; i < n; ++i) out.push_back(scene.create_object("counter")->add_component<Counter>());
        return out;
    }
    // One engine frame of one fixed step.
    void frame() { scene_frame.run(scene, Time::k_fixed_step); }
    SceneFrame scene_frame;
};

}  // namespace

TEST_F(ScenePasses, ComponentsAddedDuringAPassFirstRunInTheNext) {
    std::vector<Counter*> before = spawn(3);
    std::vector<Counter*> added;
    Counter* switched_off = before[2];
    before[0]->on_update = [&](Counter& self) {
        if (!added.empty()) return;
        added = spawn(200);  // the live list grows well past its capacity mid-pass
        switched_off->set_enabled(false);
        self.on_update = nullptr;
    };
    scene.run_start();
    scene.run_update();
    EXPECT_EQ(before[0]->updates, 1);
    EXPECT_EQ(before[1]->updates, 1);
    EXPECT_EQ(switched_off->updates, 0);  // disabled before its turn
    for (Counter* c : added) ASSERT_EQ(c->starts, 0);
    scene.run_start();
    scene.run_update();
    for (Counter* c : added) {
        ASSERT_EQ(c->starts, 1);
        ASSERT_EQ(c->updates, 1);
    }
    EXPECT_EQ(before[1]->updates, 2);
}

TEST_F(ScenePasses, PassRunFromInsideAnotherLeavesTheOuterPassIntact) {
    std::vector<Counter*> first = spawn(5);
    scene.run_start();
    std::vector<Counter*> added;
    // update of the first component runs a late pass, whose first hook runs yet another pass
    // and adds components: three levels at once, each over its own snapshot.
    first[0]->on_update = [&](Counter& self) {
        self.on_update = nullptr;
        scene.run_late_update();
    };
    first[1]->on_late_update = [&](Counter& self) {
        self.on_late_update = nullptr;
        scene.run_fixed_update();
        added = spawn(100);
    };
    scene.run_update();
    for (Counter* c : first) {
        EXPECT_EQ(c->updates, 1);
        EXPECT_EQ(c->late_updates, 1);
        EXPECT_EQ(c->fixed_updates, 1);
    }
    for (Counter* c : added) ASSERT_EQ(c->updates + c->late_updates + c->fixed_updates, 0);
    // The passes go on normally afterwards.
    frame();
    for (Counter* c : first) EXPECT_EQ(c->updates, 2);
    for (Counter* c : added) ASSERT_EQ(c->updates, 1);
}

TEST_F(ScenePasses, FramePassesAllocateNothingOnceWarm) {
    spawn(300);
    frame();
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 5; ++i) frame();
    g_counting = false;
    EXPECT_EQ(g_allocations, 0u);
}
