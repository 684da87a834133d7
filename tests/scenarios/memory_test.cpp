// Memory stays bounded while the game runs long: objects that their spawner frees on
// destruction do not pile up, the objects others may still point at stay readable, and the
// real scene left on its start screen (where effects spawn every frame) does not grow.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/run_state.h"
#include "platform/core/time.h"
#include "tests/scenarios/robust_run.h"

namespace robust_test {
namespace {

class FreedOnDestroy : public ::testing::Test {
protected:
    void TearDown() override { scene.clear(); }
    eng::GameObject* make(const char* name, eng::GameObject* parent = nullptr) {
        return scene.create_object(name, parent ? &parent->transform() : nullptr);
    }
    eng::Scene scene;
};

TEST_F(FreedOnDestroy, AMarkedTreeIsFreedAtTheEndOfTheFrameAndAnUnmarkedOneIsKept) {
    eng::GameObject* spark = make("spark");
    make("spark child", spark);
    spark->set_freed_on_destroy();
    eng::GameObject* kept = make("kept");
    scene.destroy(spark);
    scene.destroy(kept);
    scene.flush_destroyed();
    EXPECT_EQ(scene.destroyed_kept_count(), 1u);
    // Game code may still hold this pointer: it reads as destroyed.
    EXPECT_TRUE(kept->destroyed());
    EXPECT_EQ(scene.object_count(), 0u);
}

TEST_F(FreedOnDestroy, KeptAndFreedObjectsInOneTreeDoNotPointAtEachOther) {
    // A kept parent with a marked child, and a marked parent with an unmarked child.
    eng::GameObject* holder = make("holder");
    eng::GameObject* piece = make("piece", holder);
    piece->set_freed_on_destroy();
    make("kept child", holder);
    eng::GameObject* burst = make("burst");
    burst->set_freed_on_destroy();
    eng::GameObject* inner = make("inner", burst);
    scene.destroy(holder);
    scene.destroy(burst);
    scene.flush_destroyed();
    // holder and its unmarked child are kept; the piece, the burst and everything under the
    // burst are freed.
    EXPECT_EQ(scene.destroyed_kept_count(), 2u);
    EXPECT_EQ(holder->child_count(), 1);
    EXPECT_EQ(holder->child(0)->parent(), holder);
    (void)inner;  // freed with the burst: not to be read
}

TEST_F(FreedOnDestroy, AMarkedObjectWithADelayedDestroyIsFreedWhenItIsDue) {
    eng::run_state().reset();
    eng::GameObject* piece = make("piece");
    piece->set_freed_on_destroy();
    scene.destroy(piece, 0.5f);
    for (int i = 0; i < 40; ++i) {
        eng::time().begin_frame(1.f / 60.f);
        scene.run_timers();
        scene.flush_destroyed();
    }
    EXPECT_EQ(scene.object_count(), 0u);
    EXPECT_EQ(scene.destroyed_kept_count(), 0u);
}

TEST_F(FreedOnDestroy, AMarkedObjectDestroyedBeforeItsDelayedDestroyIsDueLeavesNothingBehind) {
    eng::run_state().reset();
    eng::GameObject* a = make("a");
    a->set_freed_on_destroy();
    scene.destroy(a, 1.f);
    scene.destroy(a);
    scene.flush_destroyed();
    EXPECT_EQ(scene.destroyed_kept_count(), 0u);
    // The pending delayed destroy went with it (the sanitizer build sees any late touch).
    for (int i = 0; i < 90; ++i) {
        eng::time().begin_frame(1.f / 60.f);
        scene.run_timers();
        scene.flush_destroyed();
    }
    EXPECT_EQ(scene.object_count(), 0u);
}

long resident_kb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

// The start screen runs the ambient effects (ring sparks, crown spray, passing balls) every
// frame. Left there for five minutes of game time it keeps the same number of objects.
TEST(LongRun, TheStartScreenLeftOpenDoesNotGrow) {
    test::GameHarness h(3, {{"third_slide", 1}, {"frsply", 1}, {"cur_lvl_txt", 5}});
    ASSERT_TRUE(h.started()) << h.error();
    h.run_for(60.f);
    const size_t objects = h.scene().object_count(), kept = h.scene().destroyed_kept_count();
    const long rss = resident_kb();
    h.run_for(300.f);
    EXPECT_LE(h.scene().object_count(), objects + 20);
    EXPECT_LE(h.scene().destroyed_kept_count(), kept + 20);
#if !defined(__SANITIZE_ADDRESS__)
    // (The address sanitizer holds freed memory back for a while, so only without it.)
    EXPECT_LT(resident_kb() - rss, 4096) << "kB grown";
#endif
}

}  // namespace
}  // namespace robust_test
