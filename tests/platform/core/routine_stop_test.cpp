// Stopping routines: one stopped routine leaves its component's other routines running, and a
// component that ends with its object frees its routines' waits whether it had any or not.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/scene.h"
#include "platform/core/scene_frame.h"
#include "platform/core/run_state.h"
#include "platform/core/time.h"

using namespace eng;

namespace {

struct Ticker : Component {
    std::vector<int> ticks;
    Routine tick(int id) {
        for (;;) {
            co_await next_frame();
            ticks.push_back(id);
        }
    }
};

// One engine frame of 1/60 s (no physics, animation or drawing).
void step(Scene& s, SceneFrame& frame) { frame.run(s, 1.f / 60.f); }

}  // namespace

TEST(RoutineStop, StoppingOneRoutineLeavesTheOthersOfItsComponentRunning) {
    run_state().reset();
    Scene scene;
    SceneFrame frame;
    auto* t = scene.create_object("t")->add_component<Ticker>();
    const uint64_t a = t->start_routine(t->tick(1));
    t->start_routine(t->tick(2));
    step(scene, frame);
    t->stop_routine(a);
    t->ticks.clear();
    step(scene, frame);
    step(scene, frame);
    EXPECT_EQ(t->ticks, (std::vector<int>{2, 2}));
}

TEST(RoutineStop, DestroyingObjectsWithAndWithoutRoutinesEndsOnlyTheirOwn) {
    run_state().reset();
    Scene scene;
    SceneFrame frame;
    std::vector<Ticker*> tickers;
    for (int i = 0; i < 6; ++i) tickers.push_back(scene.create_object("t")->add_component<Ticker>());
    for (int i = 0; i < 6; i += 2)
        tickers[static_cast<size_t>(i)]->start_routine(tickers[static_cast<size_t>(i)]->tick(i));
    step(scene, frame);
    scene.destroy(tickers[1]->game_object());  // no routines
    scene.destroy(tickers[2]->game_object());  // one routine
    step(scene, frame);
    for (Ticker* t : tickers) t->ticks.clear();
    step(scene, frame);
    EXPECT_EQ(tickers[0]->ticks, (std::vector<int>{0}));
    EXPECT_EQ(tickers[4]->ticks, (std::vector<int>{4}));
    scene.clear();  // every routine's wait goes with its component; nothing is resumed after
    step(scene, frame);
}
