// Nothing a component throws during play ends the game: the failing call is logged and
// skipped, and the other components go on. A spawn whose binding fails leaves nothing behind.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/scene_frame.h"
#include "platform/core/run_state.h"
#include "platform/core/time.h"
#include "platform/scene_file/scene_builder.h"

using namespace eng;

namespace {

struct Pointer : Component {
    GameObject* target = nullptr;
};

struct Faulty : Component {
    const Template* spawn = nullptr;
    bool throw_in_update = false;
    int updates = 0, routine_steps = 0;
    GameObject* spawned = nullptr;
    void update() override {
        ++updates;
        if (spawn) spawned = scene().instantiate(spawn);
        if (throw_in_update) throw std::runtime_error("update broke");
    }
    Routine steps() {
        ++routine_steps;
        co_await wait_seconds(0.f);
        ++routine_steps;
        throw std::runtime_error("routine broke");
    }
    void boom() { throw std::out_of_range("delayed call broke"); }
};

void register_faulty() {
    if (!registry().find("Faulty"))
        registry().add<Faulty>("Faulty").field("spawn", &Faulty::spawn).op("boom", &Faulty::boom);
    if (!registry().find("Pointer")) registry().add<Pointer>("Pointer").field("target", &Pointer::target);
}

// One engine frame of 1/60 s (no physics, animation or drawing).
void frame(Scene& s, SceneFrame& f) { f.run(s, 1.f / 60.f); }

TEST(HookFailures, ThrowsInUpdateRoutinesAndDelayedCallsAreLoggedAndSkipped) {
    register_faulty();
    run_state().reset();
    SceneBuilder b(parse_scene_desc(R"({"objects": [ { "name": "Bad", "components": [ { "type": "Faulty" } ] },
                                                     { "name": "Good", "components": [ { "type": "Faulty" } ] } ]})",
                                    "mem.json", "."));
    Scene s;
    SceneFrame f;
    b.load(s);
    auto* bad = s.find("Bad")->get_component<Faulty>();
    auto* good = s.find("Good")->get_component<Faulty>();
    bad->throw_in_update = true;
    bad->start_routine(bad->steps());
    bad->invoke("boom", 0);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) frame(s, f);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(bad->updates, 3) << "the failing update is called again next frame";
    EXPECT_EQ(good->updates, 3) << "the others go on";
    EXPECT_EQ(bad->routine_steps, 2) << "the routine ran up to its throw, then ended";
    EXPECT_NE(err.find("update of Faulty on 'Bad' failed: update broke"), std::string::npos) << err;
    EXPECT_NE(err.find("a routine of Faulty on 'Bad' failed: routine broke"), std::string::npos) << err;
    EXPECT_NE(err.find("delayed call of Faulty on 'Bad' failed: delayed call broke"), std::string::npos) << err;
}

// A copy whose names no longer resolve (its target was destroyed) is refused at spawn: the
// spawner's update is skipped with the loader's message, and no half-built copy stays.
TEST(HookFailures, ASpawnThatCannotBindIsLoggedAndLeavesNothing) {
    register_faulty();
    run_state().reset();
    SceneBuilder b(parse_scene_desc(R"({
      "templates": { "Aimed": { "name": "Aimed", "components": [ { "type": "Pointer", "target": "Target" } ] } },
      "objects": [ { "name": "Target" }, { "name": "Spawner", "components": [ { "type": "Faulty", "spawn": "Aimed" } ] } ]
    })",
                                    "fx.json", "."));
    Scene s;
    SceneFrame f;
    b.load(s);
    auto* spawner = s.find("Spawner")->get_component<Faulty>();
    frame(s, f);
    ASSERT_NE(spawner->spawned, nullptr);
    EXPECT_EQ(spawner->spawned->get_component<Pointer>()->target, s.find("Target"));
    const size_t before = s.object_count();
    s.destroy(s.find("Target"));
    frame(s, f);  // the Target goes at the end of this frame's spawn
    spawner->spawned = nullptr;
    const size_t objects = s.object_count();
    testing::internal::CaptureStderr();
    frame(s, f);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(spawner->spawned, nullptr);
    EXPECT_NE(err.find("update of Faulty on 'Spawner' failed: fx.json: object 'Aimed': Pointer.target: no object named "
                       "'Target'"),
              std::string::npos)
        << err;
    EXPECT_EQ(s.object_count(), objects) << "the half-built copy is gone";
    EXPECT_GE(before, 2u);
}

}  // namespace
