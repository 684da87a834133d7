/*
 * Tests AudioSource components inside a scene, on a silent AudioEngine reached through the service
 * registry. The fixture builds three objects from JSON fields the way a scene load does: one that
 * starts by itself, one that waits for play, and one that is inactive. Tests then toggle objects,
 * change settings or swap the engine, and check both the source's own state and the engine's voice
 * count.
 */
#include "platform/app/register_engine.h"
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/reflect.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"

using namespace eng;

namespace {

// Binds fields the way the scene loader does, without the loader.
struct NoRefs : BindContext {
    // The fields bound here are plain strings, numbers and flags, so no lookup has to find
    // anything.
    GameObject* object(std::string_view) override { return nullptr; }
    const Template* template_named(std::string_view) override { return nullptr; }
    Material* material(std::string_view) override { return nullptr; }
    GameObject* owner() override { return nullptr; }
};

struct AudioSourceTest : ::testing::Test {
    // Declared before the scene, so it is destroyed after it: members go in reverse order, and the
    // sources' engine outlives them.
    AudioEngine audio;
    Scene scene;

    void SetUp() override {
        register_engine_components();
        audio.open(AudioOutput::Silent);
        provide_service(&audio);
        add("Music", R"({"clip": "music", "loop": true, "volume": 0.5, "play_on_awake": true})");
        add("Jump", R"({"clip": "jump", "pitch": 1.5, "mute": true})");
        add("Sleeper", R"({"clip": "pop", "play_on_awake": true})", false);
    }
    void TearDown() override {
        // Cleared while the engine is still in service, so that the sources can hand back their
        // voices; only then is the service withdrawn.
        scene.clear();
        provide_service<AudioEngine>(nullptr);
    }
    // An object with one AudioSource whose fields come from JSON, built dormant and then made
    // live, as a scene load does.
    void add(const char* name, const char* fields, bool active = true) {
        // The object stays dormant until its fields are set. Made live earlier, it would be
        // enabled before play_on_awake and clip had their values, and Music would not start by
        // itself.
        GameObject* g = scene.create_dormant(name);
        g->set_active(active);
        const TypeInfo* t = registry().find("AudioSource");
        // A failed ASSERT returns from this helper only; SetUp carries on with the next object.
        ASSERT_NE(t, nullptr);
        Component* c = g->attach(t->create());
        NoRefs ctx;
        const Json values = Json::parse(fields);
        for (auto& [key, value] : values.items()) {
            const FieldInfo* f = t->field(key);
            ASSERT_NE(f, nullptr) << key;
            f->set(*c, value, ctx);
        }
        scene.make_live(g);
    }
    AudioSource* source(const char* name) {
        // Sleeper starts inactive, so the lookup has to include inactive objects.
        GameObject* g = scene.find_including_inactive(name);
        return g ? g->get_component<AudioSource>() : nullptr;
    }
};

}  // namespace

TEST_F(AudioSourceTest, SceneFieldsAreBoundUnderTheirNames) {
    AudioSource* m = source("Music");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->clip(), "music");
    EXPECT_TRUE(m->loop());
    EXPECT_FLOAT_EQ(m->volume(), 0.5f);
    EXPECT_TRUE(m->play_on_awake());
    AudioSource* j = source("Jump");
    EXPECT_FLOAT_EQ(j->pitch(), 1.5f);
    EXPECT_TRUE(j->mute());
    EXPECT_FALSE(j->play_on_awake()) << "default: plays only when asked";
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenTheObjectIsEnabled) {
    EXPECT_TRUE(source("Music")->is_playing());
    EXPECT_FALSE(source("Jump")->is_playing());
    AudioSource* s = source("Sleeper");
    EXPECT_FALSE(s->is_playing()) << "inactive objects stay quiet";
    s->game_object()->set_active(true);
    EXPECT_TRUE(s->is_playing());
    s->game_object()->set_active(false);
    EXPECT_FALSE(s->is_playing()) << "disabling stops it";
}

// Jump is muted by its fields, so play starts it in that state; muting changes what is heard, not
// whether the source plays.
TEST_F(AudioSourceTest, AMutedSourceStillPlaysAndUnmutingKeepsItGoing) {
    AudioSource* j = source("Jump");
    j->play();
    EXPECT_TRUE(j->is_playing());
    j->set_mute(false);
    EXPECT_TRUE(j->is_playing());
    j->set_mute(true);
    EXPECT_TRUE(j->is_playing());
    j->stop();
    EXPECT_FALSE(j->is_playing());
}

// 1.5 + 30 * 0.2 = 7.5 has to read back unchanged, whatever limit the engine puts on playback, so
// that later steps add to the true value.
TEST_F(AudioSourceTest, PitchIsKeptAsSetWhilePlaybackIsClamped) {
    AudioSource* j = source("Jump");
    for (int i = 0; i < 30; ++i) j->set_pitch(j->pitch() + 0.2f);  // a long run of pickups
    EXPECT_NEAR(j->pitch(), 7.5f, 1e-4);
    j->set_pitch(std::nanf(""));
    EXPECT_NEAR(j->pitch(), 7.5f, 1e-4) << "a bad value is ignored";
    j->set_pitch(1.f);
    EXPECT_FLOAT_EQ(j->pitch(), 1.f);
}

// Sixty updates make one second, longer than the jump clip at pitch 1. play_count counts calls to
// play, so the replay brings it to 2.
TEST_F(AudioSourceTest, AOneShotEndsByItselfAndCanBeReplayed) {
    AudioSource* j = source("Jump");
    j->set_pitch(1.f);
    j->play();
    for (int i = 0; i < 60; ++i) audio.update(1.f / 60);
    EXPECT_FALSE(j->is_playing());
    j->play();
    EXPECT_TRUE(j->is_playing());
    EXPECT_EQ(j->play_count(), 2);
}

TEST_F(AudioSourceTest, DestroyedSourcesGiveTheirVoicesBack) {
    const size_t before = audio.voice_count();
    EXPECT_GE(before, 1u);  // the music's
    scene.clear();
    EXPECT_EQ(audio.voice_count(), 0u);
}

TEST_F(AudioSourceTest, WithoutAnEngineSourcesAreSilentButCountTheirPlays) {
    provide_service<AudioEngine>(nullptr);
    AudioSource* j = source("Jump");
    j->play();
    j->play();
    EXPECT_FALSE(j->is_playing());
    EXPECT_EQ(j->play_count(), 2);
    j->set_mute(false);
    EXPECT_FALSE(j->mute());

    // A new engine in service: the source makes a fresh voice in it.
    AudioEngine other;
    other.open(AudioOutput::Silent);
    provide_service(&other);
    // Only Jump is played after the swap, so the new engine holds exactly one voice.
    j->play();
    EXPECT_TRUE(j->is_playing());
    EXPECT_EQ(other.voice_count(), 1u);
    // The second engine is local to this test and dies before TearDown runs, so the sources must
    // release their voice and the service must be cleared here.
    scene.clear();
    EXPECT_EQ(other.voice_count(), 0u);
    provide_service<AudioEngine>(nullptr);
}
