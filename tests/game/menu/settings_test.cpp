// The sound, music and vibration switches and the graphics quality choice.
#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/render/quality_settings.h"
#include "tests/game/menu/menu_helpers.h"

namespace {

using test::GameHarness;
using test::menu;

// Follows each switch along its whole path: a press changes the stored value, the button's picture
// and the mute of the audio sources, and a new load must restore all of it from the store. The
// starting store decides the case: without frsply the game is still before its first run, where
// missing switches get defaults. The last tests check the quality level chosen at start from the
// graphics memory. That setting is static and outlives a harness, so they reset it themselves.
bool muted(GameHarness& h, const char* source) {
    eng::GameObject* o = h.find(source);
    // A source that is not found counts as not muted.
    return o && o->get_component<eng::AudioSource>()->mute();
}

eng::Sprite picture(eng::GameObject* button) { return button->get_component<eng::UiImage>()->sprite; }

// The sources that the sound switch governs. Music is left out because it has a switch of its own.
const char* const k_effects[] = {"Gain_catch", "Ball_explotion", "Jump", "Gate", "Lose"};

TEST(Switches, AFirstPlayTurnsAllThreeOnAndStoresThem) {
    GameHarness h(1);
    ASSERT_TRUE(h.started()) << h.error();
    h.step();
    EXPECT_EQ(h.pref("snd"), 1);
    EXPECT_EQ(h.pref("msc"), 1);
    EXPECT_EQ(h.pref("vib"), 1);
    EXPECT_EQ(picture(menu()->Sound), menu()->Sound_on);
    EXPECT_EQ(picture(menu()->Music), menu()->Music_on);
    for (const char* s : k_effects) EXPECT_FALSE(muted(h, s)) << s;
    EXPECT_FALSE(muted(h, "Music"));
}

// A mute chosen in the menu before the first run is the player's: it stays at every load.
TEST(Switches, ChangesBeforeTheFirstStartStickAcrossLoads) {
    GameHarness h(1);
    ASSERT_TRUE(h.started()) << h.error();
    h.step();
    ASSERT_TRUE(h.press("Sound_on_off"));
    ASSERT_TRUE(h.press("Music_on_off"));
    ASSERT_TRUE(h.press("Vibartion_on_off"));
    EXPECT_EQ(h.pref("snd"), 0);
    EXPECT_EQ(h.pref("msc"), 0);
    for (const char* s : k_effects) EXPECT_TRUE(muted(h, s)) << s;
    EXPECT_TRUE(muted(h, "Music"));
    // Two loads, so that a default applied again at either of them would show up.
    for (int load = 0; load < 2; ++load) {
        menu()->load_game();
        h.step(2);
        EXPECT_EQ(h.pref("frsply"), 0) << "still before the first run";
        EXPECT_EQ(h.pref("snd"), 0);
        EXPECT_EQ(h.pref("msc"), 0);
        EXPECT_EQ(h.pref("vib"), 0);
        EXPECT_EQ(picture(menu()->Sound), menu()->Sound_off);
        EXPECT_EQ(picture(menu()->Music), menu()->Music_off);
        EXPECT_EQ(picture(menu()->Vibration), menu()->Vibration_off);
        for (const char* s : k_effects) EXPECT_TRUE(muted(h, s)) << s;
        EXPECT_TRUE(muted(h, "Music"));
    }
}

// Only a switch never stored gets its default before the first run.
TEST(Switches, BeforeTheFirstStartAMissingSwitchIsTurnedOnAndStored) {
    // A stored 0 and a missing value must be told apart: snd is present and stays off, while msc
    // and vib are absent and become 1.
    GameHarness h(1, {{"snd", 0}});
    ASSERT_TRUE(h.started()) << h.error();
    h.step();
    EXPECT_EQ(h.pref("snd"), 0);
    EXPECT_EQ(h.pref("msc"), 1);
    EXPECT_EQ(h.pref("vib"), 1);
    EXPECT_TRUE(muted(h, "Gain_catch"));
    EXPECT_FALSE(muted(h, "Music"));
}

TEST(Switches, AfterTheFirstStartTheyPersistAcrossLoads) {
    GameHarness h(1, {{"frsply", 1}, {"snd", 1}, {"msc", 1}, {"vib", 1}});
    ASSERT_TRUE(h.started()) << h.error();
    h.step();
    ASSERT_TRUE(h.press("Sound_on_off"));
    ASSERT_TRUE(h.press("Vibartion_on_off"));
    menu()->load_game();
    h.step(2);
    // menu() reads the static pointer anew after the load, so nothing here relies on a component
    // from the earlier scene.
    EXPECT_EQ(menu()->snd, 0);
    EXPECT_EQ(menu()->vib, 0);
    EXPECT_EQ(picture(menu()->Sound), menu()->Sound_off);
    for (const char* s : k_effects) EXPECT_TRUE(muted(h, s)) << s;
    ASSERT_TRUE(h.press("Sound_on_off"));
    EXPECT_EQ(h.pref("snd"), 1);
    EXPECT_EQ(picture(menu()->Sound), menu()->Sound_on);
    for (const char* s : k_effects) EXPECT_FALSE(muted(h, s)) << s;
}

TEST(Switches, AStoredValueOtherThanZeroOrOneStartsOffAndItsFirstPressStoresZero) {
    // 2 is neither on nor off, yet it is shown and muted as off. From a stored 0 a press would
    // give 1; from 2 it gives 0, so the first press changes the stored value but not what the
    // player sees or hears.
    GameHarness h(1, {{"frsply", 1}, {"snd", 2}, {"msc", 2}, {"vib", 1}});
    ASSERT_TRUE(h.started()) << h.error();
    h.step();
    EXPECT_EQ(picture(menu()->Sound), menu()->Sound_off);
    EXPECT_EQ(picture(menu()->Music), menu()->Music_off);
    for (const char* s : k_effects) EXPECT_TRUE(muted(h, s)) << s;
    EXPECT_TRUE(muted(h, "Music"));
    ASSERT_TRUE(h.press("Sound_on_off"));
    ASSERT_TRUE(h.press("Music_on_off"));
    EXPECT_EQ(h.pref("snd"), 0);
    EXPECT_EQ(h.pref("msc"), 0);
}

// The vibration button shows the switch's real state at every load, as the game acts on it.
TEST(Switches, TheVibrationPictureShowsTheStoredStateAtEveryLoad) {
    // Starts from off, then goes through on and back to off with a load after each press, so both
    // pictures are checked after a load.
    GameHarness h(1, {{"frsply", 1}, {"snd", 1}, {"msc", 1}, {"vib", 0}});
    ASSERT_TRUE(h.started()) << h.error();
    h.step();
    EXPECT_EQ(picture(menu()->Vibration), menu()->Vibration_off);
    ASSERT_TRUE(h.press("Vibartion_on_off"));
    EXPECT_EQ(h.pref("vib"), 1);
    EXPECT_EQ(picture(menu()->Vibration), menu()->Vibartion_on);
    menu()->load_game();
    h.step(2);
    EXPECT_EQ(picture(menu()->Vibration), menu()->Vibartion_on);
    ASSERT_TRUE(h.press("Vibartion_on_off"));
    EXPECT_EQ(h.pref("vib"), 0);
    menu()->load_game();
    h.step(2);
    EXPECT_EQ(picture(menu()->Vibration), menu()->Vibration_off);
}

// Every control ticks, under the sound switch like the game's other effects.
TEST(Switches, ControlsClickAndTheClickFollowsTheSoundSwitch) {
    GameHarness h(1, {{"frsply", 1}, {"snd", 1}, {"msc", 1}, {"vib", 1}});
    ASSERT_TRUE(h.started()) << h.error();
    h.step();
    auto* click = h.find("Click")->get_component<eng::AudioSource>();
    // Only differences from this count are checked, so clicks played while loading do not matter.
    const int before = click->play_count();
    ASSERT_TRUE(h.press("Music_on_off"));
    EXPECT_EQ(click->play_count(), before + 1);
    EXPECT_FALSE(click->mute());
    // The press that turns sound off is still counted as a play, but the source is muted by then.
    // The count goes on rising while muted, as the next press shows.
    ASSERT_TRUE(h.press("Sound_on_off"));
    EXPECT_EQ(click->play_count(), before + 2);
    EXPECT_TRUE(click->mute()) << "sound off: the click is silent too";
    ASSERT_TRUE(h.press("Select_Character"));
    EXPECT_EQ(click->play_count(), before + 3);
}

// Each pair holds the graphics memory in megabytes and the quality level expected for it.
class GraphicsQuality : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(GraphicsQuality, FollowsTheDevicesGraphicsMemory) {
    // Also reset on the way in, because a failed start returns before the reset at the end. The
    // figure has to be set before the harness starts, as the level is chosen during the start.
    eng::QualitySettings::reset();
    eng::QualitySettings::set_graphics_memory_mb(GetParam().first);
    {
        // The inner scope ends the harness before the settings are reset, so the game never runs
        // on the cleared values.
        GameHarness h(1);
        ASSERT_TRUE(h.started()) << h.error();
        EXPECT_EQ(eng::QualitySettings::quality_level(), GetParam().second);
    }
    eng::QualitySettings::reset();
}

// 1023 and 1024 pin the boundary: the higher level begins at exactly 1024 MB.
INSTANTIATE_TEST_SUITE_P(Megabytes, GraphicsQuality,
                         testing::Values(std::pair{512, 1}, std::pair{1023, 1}, std::pair{1024, 2},
                                         std::pair{4096, 2}));

TEST(GraphicsQualityFallback, AnUnknownFigureCountsAsEnoughForTheHighPreset) {
    // After the reset no memory figure is given, which is the unknown case.
    eng::QualitySettings::reset();
    GameHarness h(1);
    ASSERT_TRUE(h.started()) << h.error();
    EXPECT_EQ(eng::QualitySettings::quality_level(), 2);
}

}  // namespace
