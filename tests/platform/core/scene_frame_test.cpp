// The scene's part of a frame, as the engine, the fixtures and the benchmarks run it: every step
// leaves a mark, so exchanging any two steps changes the recorded order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/scene_frame.h"
#include "platform/core/run_state.h"
#include "platform/core/time.h"

using namespace eng;

namespace {

std::vector<std::string>* g_log = nullptr;

void mark(const std::string& what) {
    g_log->push_back(what + "@" + std::to_string(time().frame_count()) + (time().in_fixed() ? " fixed" : ""));
}

struct Marker : Component {
    void start() override { mark("start"); }
    void fixed_update() override { mark("fixed"); }
    void update() override { mark("update"); }
    void late_update() override { mark("late"); }
    void on_destroy() override { mark("removed"); }
    Routine waits() {
        for (;;) {
            co_await next_frame();
            mark("routine");
            co_await end_of_frame();
            mark("end of frame");
        }
    }
};

struct SceneFrameTest : ::testing::Test {
    Scene scene;
    std::vector<std::string> log;
    SceneFrame frame;
    void SetUp() override {
        run_state().reset();
        g_log = &log;
        frame.hooks.begin = [] { mark("begin"); };
        frame.hooks.physics = [](float step) { mark("physics " + std::to_string(step)); };
        frame.hooks.animate = [](float dt) { mark("animate " + std::to_string(dt)); };
        frame.hooks.draw = [] { mark("draw"); };
    }
    void TearDown() override {
        scene.clear();
        g_log = nullptr;
    }
};

}  // namespace

TEST_F(SceneFrameTest, EveryStepRunsInTheEngineOrder) {
    auto* m = scene.create_object("m")->add_component<Marker>();
    m->start_routine(m->waits());
    // 0.03 s of game time: one fixed step this frame, the rest carried to the next (two steps).
    frame.hooks.draw = [&] {
        mark("draw");
        if (time().frame_count() == 2) scene.destroy(m->game_object());
    };
    frame.run(scene, 0.03f);
    frame.run(scene, 0.03f);
    const std::string step = std::to_string(Time::k_fixed_step), dt = std::to_string(0.03f);
    EXPECT_EQ(log, (std::vector<std::string>{
                       // Frame 1: the clock first, then input, one fixed step (a component not yet
                       // started has no fixed update), start before the first update, routines,
                       // animation, late update, drawing, end of frame.
                       "begin@1", "physics " + step + "@1 fixed", "start@1", "update@1",
                       "routine@1", "animate " + dt + "@1", "late@1", "draw@1", "end of frame@1",
                       // Frame 2: two fixed steps, each followed by its physics step; an object
                       // destroyed while drawing is removed after the end-of-frame routines.
                       "begin@2", "fixed@2 fixed", "physics " + step + "@2 fixed", "fixed@2 fixed",
                       "physics " + step + "@2 fixed", "update@2", "routine@2", "animate " + dt + "@2", "late@2",
                       "draw@2", "end of frame@2", "removed@2"}));
}

TEST_F(SceneFrameTest, AFrozenSceneIsOnlyDrawnAndItsRoutinesWait) {
    auto* m = scene.create_object("m")->add_component<Marker>();
    m->start_routine(m->waits());
    bool frozen = true;
    frame.hooks.frozen = [&] { return frozen; };
    frame.run(scene, 0.03f);
    EXPECT_EQ(log, (std::vector<std::string>{"begin@1", "draw@1"}));
    // Thawed, it goes on where it stood: no fixed time was gathered while it stood still.
    log.clear();
    frozen = false;
    frame.run(scene, 0.01f);
    EXPECT_EQ(log, (std::vector<std::string>{"begin@2", "start@2", "update@2", "routine@2",
                                             "animate " + std::to_string(0.01f) + "@2", "late@2", "draw@2",
                                             "end of frame@2"}));
}

TEST_F(SceneFrameTest, ANewSceneStartsWithoutCarriedFixedTime) {
    scene.create_object("m")->add_component<Marker>();
    frame.run(scene, 0.03f);  // 0.01 s carried
    frame.reset();
    log.clear();
    frame.run(scene, 0.015f);
    for (const std::string& l : log) EXPECT_EQ(l.find("fixed"), std::string::npos) << l;
}
