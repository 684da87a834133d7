// Engine asserts at the sharp edges: each stops the program with a message naming the rule.
// A name registered twice stops every build; the others are checked in debug and sanitizer
// builds (the asan preset) and compiled out of optimised ones, where those tests skip.
#include <gtest/gtest.h>

#include <mutex>

#include "platform/core/engine_assert.h"
#include "platform/core/reflect.h"
#include "platform/core/scene.h"
#include "platform/scene_file/scene_builder.h"

using namespace eng;

namespace {

struct AssertPointer : Component {
    GameObject* target = nullptr;
};
struct AssertTwice : Component {};
struct AssertOther : Component {};

void register_pointer() {
    static std::once_flag once;
    std::call_once(once, [] { registry().add<AssertPointer>("AssertPointer").field("target", &AssertPointer::target); });
}

// Death tests run the test again in a child process: no thread of an earlier test is lost.
struct EngineAssertDeath : ::testing::Test {
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

}  // namespace

TEST_F(EngineAssertDeath, NameOrClassRegisteredTwiceStopsEveryBuild) {
    EXPECT_DEATH(
        {
            registry().add<AssertTwice>("AssertTwice");
            registry().add<AssertOther>("AssertTwice");
        },
        "engine assert failed: component type 'AssertTwice' registered twice");
    EXPECT_DEATH(
        {
            registry().add<AssertTwice>("AssertTwice");
            registry().add<AssertTwice>("AssertTwiceAgain");
        },
        "a component class registered twice, the second time as 'AssertTwiceAgain'");
}

TEST_F(EngineAssertDeath, ComponentOnNoObjectHasNoScene) {
    if (!CHAINROLL_ASSERTS) GTEST_SKIP() << "asserts are compiled out of optimised builds";
    EXPECT_DEATH(
        {
            AssertTwice loose;
            loose.scene();
        },
        "scene\\(\\) of a component on no object");
}

TEST_F(EngineAssertDeath, FreedOnDestroyWhileASceneFieldPointsIntoIt) {
    register_pointer();
    // Keeper points into Spark's tree; Self's fields point only within its own tree.
    SceneBuilder b(parse_scene_desc(R"({"objects": [
        {"name": "Keeper", "components": [{"type": "AssertPointer", "target": "Spark/Core"}]},
        {"name": "Spark", "children": [{"name": "Core"}]},
        {"name": "Self", "components": [{"type": "AssertPointer", "target": "./Child"}],
         "children": [{"name": "Child", "components": [{"type": "AssertPointer", "target": "Self"}]}]}
    ]})",
                                    "mem.json", "."));
    Scene s;
    b.load(s);
    EXPECT_TRUE(s.find("Spark")->pointed_into_from_outside());
    EXPECT_FALSE(s.find("Keeper")->pointed_into_from_outside());
    EXPECT_FALSE(s.find("Self")->pointed_into_from_outside());
    s.find("Self")->set_freed_on_destroy();  // nothing outside keeps a pointer into it
    EXPECT_TRUE(s.find("Self")->freed_on_destroy());
    if (!CHAINROLL_ASSERTS) GTEST_SKIP() << "asserts are compiled out of optimised builds";
    EXPECT_DEATH(s.find("Spark")->set_freed_on_destroy(),
                 "set_freed_on_destroy on 'Spark': a scene field of another object points into it");
}
