/*
 * Drives Animator directly, with no Engine: a fixture test starts a state by name, steps the scene
 * through AnimationSystem::update and compares the transform, UI group or active flag that the
 * clip's tracks wrote. Expected values follow from clip time, the sum of the frame steps times the
 * animator's speed. Later tests feed bad clips to the parsers and check that the message locates
 * the fault, and load states from scene files. Tests that provide an AnimationLibrary as a service
 * withdraw it before that library dies.
 */
#include "platform/app/register_engine.h"
#include "platform/anim/animator.h"

#include <gtest/gtest.h>

#include "platform/anim/animation_library.h"
#include "platform/anim/animation_system.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/scene_file/scene_builder.h"
#include "platform/ui/ui_group.h"

using namespace eng;
using Json = nlohmann::json;

namespace {

// A scene with one animated object and the clips the tests play.
class AnimWorld : public ::testing::Test {
protected:
    // Each key is a [time, value] pair. A track without a path drives the animator's own object;
    // one with a path drives the child of that name, which a test creates later.
    void SetUp() override {
        register_engine_components();
        library = AnimationLibrary::from_json(Json::parse(R"({
          "grow":  { "tracks": [ { "property": "scale.x", "keys": [[0, 1], [1, 3]] } ] },
          "spin":  { "loop": true,
                     "tracks": [ { "property": "position", "keys": [[0, [0, 0, 0]], [2, [4, 0, -2]]] } ] },
          "fade":  { "tracks": [ { "path": "Badge", "property": "group.alpha", "keys": [[0, 0], [0.5, 1]] } ] },
          "blink": { "tracks": [ { "path": "Badge", "property": "active", "keys": [[0, false], [0.5, true]] } ] },
          "idle":  { "tracks": [ { "path": "Model", "property": "scale", "keys": [[0, 1]] } ] },
          "jump":  { "tracks": [ { "path": "Model", "property": "position.y", "keys": [[0, 0], [1, 2]] } ] }
        })"));
        provide_service<AnimationLibrary>(&library);
        obj = scene.create_object("Hand");
        anim = obj->add_component<Animator>();
        for (const char* s : {"grow", "spin", "fade", "blink", "idle", "jump"}) anim->add_state(s, library.find(s));
    }
    // The service points at a fixture member, so it is cleared before the fixture is destroyed.
    void TearDown() override {
        provide_service<AnimationLibrary>(nullptr);
    }
    // n frames of dt through the engine's animation pass.
    void frames(int n, float dt = 0.1f) {
        // At the default dt, n frames make n tenths of a second: frames(5) is halfway through
        // grow.
        for (int i = 0; i < n; ++i) AnimationSystem::update(scene, dt);
    }
    float sx() const { return obj->transform().local_scale().x; }

    Scene scene;
    AnimationLibrary library;
    GameObject* obj = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AnimWorld, PlaysAStateByNameFromItsFirstKey) {
    anim->play("grow");
    EXPECT_EQ(anim->current_state(), "grow");
    EXPECT_TRUE(anim->is_playing());
    EXPECT_FLOAT_EQ(sx(), 1);  // applied at once
    frames(5);
    EXPECT_NEAR(sx(), 2, 1e-5);
}

TEST_F(AnimWorld, UnknownStateIsIgnored) {
    anim->play("grow");
    frames(2);
    anim->play("no_such_state");
    EXPECT_EQ(anim->current_state(), "grow");
    EXPECT_TRUE(anim->is_playing());
}

TEST_F(AnimWorld, LoopingClipWrapsAround) {
    anim->play("spin");
    frames(25);  // 2.5 s of a 2 s loop
    EXPECT_NEAR(obj->transform().local_position().x, 1, 1e-4);
    EXPECT_NEAR(obj->transform().local_position().z, -0.5f, 1e-4);
    EXPECT_TRUE(anim->is_playing());
}

// Fifteen frames overshoot the end by 0.5 s, yet the scale must be exactly the last key's 3. The
// state stays current although it no longer plays, and a further write by the animator would turn
// the 5 back into 3.
TEST_F(AnimWorld, ClipThatDoesNotLoopHoldsItsLastKeyThenLeavesThePropertyAlone) {
    anim->play("grow");
    frames(15);
    EXPECT_FLOAT_EQ(sx(), 3);
    EXPECT_FALSE(anim->is_playing());
    EXPECT_EQ(anim->current_state(), "grow");
    obj->transform().set_local_scale({5, 5, 5});  // game code takes over
    frames(3);
    EXPECT_FLOAT_EQ(sx(), 5);
}

// Both animators use one clip but keep their own time: 0.2 s of frames puts the fast one at 0.4 s,
// so 1 + 2 * 0.4 = 1.8.
TEST_F(AnimWorld, SpeedTwoRunsTwiceAsFast) {
    GameObject* other = scene.create_object("Other");
    auto* fast = other->add_component<Animator>();
    fast->add_state("grow", library.find("grow"));
    fast->set_speed(2);
    anim->play("grow");
    fast->play("grow");
    frames(2);
    EXPECT_NEAR(anim->state_time(), 0.2f, 1e-5);
    EXPECT_NEAR(fast->state_time(), 0.4f, 1e-5);
    EXPECT_NEAR(other->transform().local_scale().x, 1.8f, 1e-5);
}

// play leaves the time of a running state alone: five calls with a frame after each reach 0.5 s
// and scale 2. If play started over, the loop would end at 0.1 s and 1.2. restart goes back to the
// first key even while running.
TEST_F(AnimWorld, PlayingTheRunningStateEveryFrameKeepsItRunning) {
    for (int i = 0; i < 5; ++i) {
        anim->play("grow");  // as steering does on every frame it moves
        frames(1);
    }
    EXPECT_NEAR(sx(), 2, 1e-5);
    anim->restart("grow");
    EXPECT_FLOAT_EQ(sx(), 1);
    frames(20);
    anim->play("grow");  // a finished state starts again
    EXPECT_FLOAT_EQ(sx(), 1);
    EXPECT_TRUE(anim->is_playing());
}

// Two frames give 1 + 2 * 0.2 = 1.4; had the five disabled ones counted, the result would be 2.4.
TEST_F(AnimWorld, DisabledAnimatorStandsStill) {
    anim->play("grow");
    frames(2);
    anim->set_enabled(false);
    frames(5);
    EXPECT_NEAR(sx(), 1.4f, 1e-5);
}

// The animator sits on the parent, so switching Badge off does not stop the clip that must switch
// it on again. Alpha after 0.2 s of a 0.5 s ramp is 0.4.
TEST_F(AnimWorld, DrivesUiGroupAlphaAndTheActiveFlagOfAChild) {
    GameObject* badge = scene.create_object("Badge", &obj->transform());
    auto* group = badge->add_component<UiGroup>();
    anim->play("fade");
    EXPECT_FLOAT_EQ(group->alpha, 0);
    frames(2);
    EXPECT_NEAR(group->alpha, 0.4f, 1e-5);

    anim->play("blink");
    EXPECT_FALSE(badge->active_self());
    // At 0.4 s the first key's false still holds; the fifth frame reaches the key at 0.5 s.
    frames(4);
    EXPECT_FALSE(badge->active_self());  // stepped, not blended
    frames(1);
    EXPECT_TRUE(badge->active_self());
}

// A track keeps the object its path was resolved to, so restart does not pick up a new child of
// the same name; rebind does. It also drops the running state for the default one, so jump has to
// be played again.
TEST_F(AnimWorld, RebindFindsTheSwappedInChildAndReturnsToTheDefaultState) {
    anim->set_default_state("idle");
    GameObject* old_model = scene.create_object("Model", &obj->transform());
    anim->rebind();
    anim->play("jump");
    frames(5);
    EXPECT_NEAR(old_model->transform().local_position().y, 1, 1e-5);

    // A new character is installed: the old one is destroyed, a new child of the same name.
    scene.destroy(old_model);
    GameObject* new_model = scene.create_object("Model", &obj->transform());
    anim->restart("jump");
    frames(5);
    EXPECT_FLOAT_EQ(new_model->transform().local_position().y, 0) << "bound to the old model until rebind";

    anim->rebind();
    EXPECT_EQ(anim->current_state(), "idle");
    anim->play("jump");
    frames(5);
    EXPECT_NEAR(new_model->transform().local_position().y, 1, 1e-5);
}

// No key of grow holds 9, so reading 1 shows that enabling chose the default state and applied its
// first key, without a play call or a frame.
TEST_F(AnimWorld, DefaultStatePlaysWhenEnabled) {
    anim->set_default_state("grow");
    anim->set_enabled(false);
    obj->transform().set_local_scale({9, 9, 9});
    anim->set_enabled(true);
    EXPECT_EQ(anim->current_state(), "grow");
    EXPECT_FLOAT_EQ(sx(), 1);
}

// Each entry breaks one rule of the clip format and names a fragment the message must contain
// besides the clip's name. The misspelt "lenght" is intended: unknown keys are refused, not
// skipped.
TEST(AnimationClip, RefusesMalformedClipsNamingTheProblem) {
    register_engine_components();
    struct Case {
        const char* json;
        const char* says;
    };
    for (Case c : {Case{R"({"tracks": [{"property": "colour", "keys": [[0, 1]]}]})", "unknown property"},
                   Case{R"({"tracks": [{"property": "scale.x", "keys": [[1, 1], [0, 2]]}]})", "out of time order"},
                   Case{R"({"tracks": [{"property": "position", "keys": [[0, [1, 2]]]}]})", "expected 3 values"},
                   Case{R"({"tracks": [{"property": "scale", "keys": []}]})", "non-empty"},
                   Case{R"({"tracks": [{"property": "scale", "interp": "cubic", "keys": [[0, 1]]}]})", "interp"},
                   Case{R"({"tracks": [], "lenght": 2})", "unknown key"}}) {
        try {
            AnimationClip::from_json("Bad", Json::parse(c.json));
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const std::runtime_error& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find("'Bad'"), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.says), std::string::npos) << msg;
        }
    }
}

// Smooth easing is 3t^2 - 2t^3: at 0.25 that is 0.1875 - 0.03125 = 0.15625, where a linear track
// gives 0.25. With no length written, the clip takes its last key's time.
TEST(AnimationClip, SmoothTracksEaseInAndOut) {
    register_engine_components();
    auto clip = AnimationClip::from_json(
        "c", Json::parse(R"({"tracks": [{"property": "scale.y", "interp": "smooth", "keys": [[0, 0], [1, 1]]}]})"));
    float v;
    clip->tracks[0].sample(0.25f, &v);
    EXPECT_NEAR(v, 0.15625f, 1e-6);
    clip->tracks[0].sample(0.5f, &v);
    EXPECT_NEAR(v, 0.5f, 1e-6);
    EXPECT_FLOAT_EQ(clip->length, 1);
}

// States from a scene file: one naming a clip of the "animations" section, one inline. The
// library is provided after the objects are built, as the engine does.
TEST(AnimatorScene, StatesNameLibraryClipsOrCarryTheirOwn) {
    register_engine_components();
    const char* text = R"({
      "animations": { "Emoji_emotion": { "tracks": [ { "property": "group.alpha", "keys": [[0, 0], [1, 1]] } ] } },
      "objects": [ { "name": "emoji", "components": [
        { "type": "UiGroup", "alpha": 0 },
        { "type": "Animator", "default_state": "rest", "speed": 1,
          "states": { "Emoji_emotion": "Emoji_emotion",
                      "rest": { "tracks": [ { "property": "group.alpha", "keys": [[0, 0]] } ] } } } ] } ]
    })";
    SceneDesc desc = parse_scene_desc(text, "anim.json", ".");
    // Built before desc is moved into the builder, since its contents can't be relied on
    // afterwards.
    AnimationLibrary lib = AnimationLibrary::from_json(desc.animations);
    SceneBuilder b(std::move(desc));
    Scene s;
    b.load(s);
    provide_service<AnimationLibrary>(&lib);
    auto* a = s.find("emoji")->get_component<Animator>();
    auto* g = s.find("emoji")->get_component<UiGroup>();
    EXPECT_TRUE(a->has_state("Emoji_emotion"));
    a->play("Emoji_emotion");
    AnimationSystem::update(s, 0.5f);
    EXPECT_NEAR(g->alpha, 0.5f, 1e-5);
    // rest has a single key of 0, so alpha dropping from 0.5 without another update shows that
    // rebind applies the default state at once.
    a->rebind();
    EXPECT_EQ(a->current_state(), "rest");
    EXPECT_FLOAT_EQ(g->alpha, 0);
    provide_service<AnimationLibrary>(nullptr);
}

// The state's clip name has two letters swapped, so load must throw, and the message must carry
// the file, the object and the wrong name. The empty track list is itself accepted.
TEST(AnimatorScene, StateNamingAMissingClipIsRefusedAtLoad) {
    register_engine_components();
    const char* text = R"({
      "animations": { "Emoji_emotion": { "tracks": [] } },
      "objects": [ { "name": "emoji", "components": [
        { "type": "Animator", "states": { "Emoji_emotion": "Emoji_emotoin" } } ] } ]
    })";
    SceneDesc desc = parse_scene_desc(text, "anim.json", ".");
    AnimationLibrary lib = AnimationLibrary::from_json(desc.animations);
    provide_service<AnimationLibrary>(&lib);
    SceneBuilder b(std::move(desc));
    Scene s;
    try {
        b.load(s);
        ADD_FAILURE() << "loaded a state with a missing clip";
    } catch (const SceneError& e) {
        std::string msg = e.what();
        EXPECT_NE(msg.find("anim.json"), std::string::npos) << msg;
        EXPECT_NE(msg.find("emoji"), std::string::npos) << msg;
        EXPECT_NE(msg.find("Emoji_emotoin"), std::string::npos) << msg;
    }
    provide_service<AnimationLibrary>(nullptr);
}

}  // namespace

namespace {

// Clip errors said which clip but not in which of the scene's files it was written.
TEST(AnimatorScene, ClipErrorsNameTheFileTheClipIsWrittenIn) {
    register_engine_components();
    // Tracks and keys are counted from 0 in the messages: in the last case the second key, at time
    // 0 after time 1, is reported as key 1.
    struct Case {
        const char* clip;
        const char* expect;
    } cases[] = {
        {R"({"tracks": [{"property": "wobble", "keys": [[0, 1]]}]})", "ui.json: animation 'bad': track 0: unknown property"},
        {R"({"loop": 3, "tracks": []})", "ui.json: animation 'bad': \"loop\" must be true or false"},
        {R"({"tracks": [{"property": "scale", "keys": [[1, 1], [0, 2]]}]})", "ui.json: animation 'bad': track 0 (scale) key 1"},
    };
    for (const Case& c : cases) {
        // Parsing the scene text must succeed even with a bad clip inside; the refusal is expected
        // from from_json, which learns the file names from its second argument.
        const SceneDesc desc = parse_scene_desc(std::string(R"({"animations": {"bad": )") + c.clip + "}}", "ui.json", ".");
        try {
            AnimationLibrary::from_json(desc.animations, desc.animation_files);
            ADD_FAILURE() << "accepted " << c.clip;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
        }
    }
}

}  // namespace
