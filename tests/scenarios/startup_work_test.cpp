// Start-up work done ahead or on worker threads must leave the game exactly as doing it on the
// spot would: the font's warmed glyphs are the glyphs rendered on demand, the sounds arrive
// whole whenever they are first asked for, and --seconds 0 runs exactly one frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "game/register_game.h"
#include "platform/app/engine.h"
#include "platform/audio/audio_engine.h"
#include "platform/audio/builtin_clips.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/emoji_atlas.h"
#include "platform/render/font_atlas.h"
#include "tests/support/game_harness.h"

namespace {

std::vector<uint32_t> printable() {
    std::vector<uint32_t> cps;
    for (uint32_t cp = 0x20; cp < 0x7F; ++cp) cps.push_back(cp);
    return cps;
}

}  // namespace

TEST(StartupWork, WarmedGlyphsAreTheGlyphsRenderedOnDemand) {
    eng::FontAtlas::warm_up(printable());
    eng::FontAtlas& warmed = eng::FontAtlas::shared();
    eng::FontAtlas fresh(
        eng::find_font_file("DejaVu Sans:bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"));
    ASSERT_TRUE(warmed.ok());
    ASSERT_TRUE(fresh.ok());
    const int size = eng::FontAtlas::k_texture_size;
    // In another order than the warm-up's, so places in the atlas differ and only content counts.
    std::vector<uint32_t> cps = printable();
    std::reverse(cps.begin(), cps.end());
    for (uint32_t cp : cps) {
        const eng::FontGlyph* a = warmed.glyph(cp);
        const eng::FontGlyph* b = fresh.glyph(cp);
        ASSERT_NE(a, nullptr) << cp;
        ASSERT_NE(b, nullptr) << cp;
        EXPECT_EQ(a->advance, b->advance) << cp;
        EXPECT_EQ(a->left, b->left) << cp;
        EXPECT_EQ(a->top, b->top) << cp;
        ASSERT_EQ(a->w, b->w) << cp;
        ASSERT_EQ(a->h, b->h) << cp;
        for (int y = 0; y < a->h; ++y)
            ASSERT_EQ(std::memcmp(warmed.texture().pixels() + static_cast<size_t>(a->y + y) * size + a->x,
                                  fresh.texture().pixels() + static_cast<size_t>(b->y + y) * size + b->x,
                                  static_cast<size_t>(a->w)),
                      0)
                << "code point " << cp << " row " << y;
    }
}

TEST(StartupWork, SoundsArriveWholeWhenFirstAskedForAndReplacementsStillWin) {
    eng::prepare_builtin_clips();
    eng::AudioEngine audio;
    audio.open(eng::AudioOutput::Silent);
    // Replacing a built-in clip right after opening, before the synthesis may have finished.
    eng::AudioClip pop;
    pop.name = "pop";
    pop.samples.assign(441, 0.f);
    audio.add_clip(pop);
    const std::vector<eng::AudioClip>& built = eng::builtin_clips();
    ASSERT_EQ(built.size(), 9u);
    for (const eng::AudioClip& c : built) {
        const eng::AudioClip* mine = audio.clip(c.name);
        ASSERT_NE(mine, nullptr) << c.name;
        EXPECT_EQ(mine->length(), c.name == "pop" ? 441u : c.length()) << c.name;
    }
    const eng::VoiceId v = audio.create_voice();
    EXPECT_TRUE(audio.play(v, "music"));
    EXPECT_TRUE(audio.is_playing(v));
}

TEST(StartupWork, SecondsZeroRunsExactlyOneFrame) {
    game::register_game_components();
    const auto prefs = std::filesystem::temp_directory_path() / "chainroll_startup_work_prefs.json";
    std::filesystem::remove(prefs);
    eng::Options o;
    o.mode = eng::RunMode::Headless;
    o.prefs_path = prefs.string();
    o.seconds = 0.f;
    o.net_redirect = test::k_closed_local_port;
    eng::set_log_sink([](std::string_view) {});
    {
        eng::Engine e(o);
        game::attach_game_hooks(e);
        std::string err;
        ASSERT_TRUE(e.start(err)) << err;
        EXPECT_EQ(e.run(), 0);
        EXPECT_EQ(eng::time().frame_count(), 1u);
    }
    eng::set_log_sink(nullptr);
    std::filesystem::remove(prefs);
}

// A game that ends within its first frames ends cleanly: the connectivity request made at the
// first frame may still be loading the HTTP library, whose TLS clean-up runs among the exit
// handlers. Each try plays one frame in a fresh process and leaves through exit().
void play_one_frame_and_exit(const std::string& prefs, int linger_ms) {
    game::register_game_components();
    eng::set_log_sink([](std::string_view) {});
    eng::Options o;
    o.mode = eng::RunMode::Headless;
    o.prefs_path = prefs;
    o.seconds = 0.f;
    o.net_redirect = test::k_closed_local_port;
    {
        eng::Engine e(o);
        game::attach_game_hooks(e);
        std::string err;
        if (!e.start(err)) std::_Exit(3);
        e.run();
        // The library takes a few milliseconds to load and set up: end at each point of that.
        std::this_thread::sleep_for(std::chrono::milliseconds(linger_ms));
    }
    std::exit(0);
}

TEST(StartupWork, EndingRightAfterTheFirstFrameExitsCleanly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, not a fork of this one
    const auto prefs = (std::filesystem::temp_directory_path() / "chainroll_startup_exit_prefs.json").string();
    for (int i = 0; i < 16; ++i) {
        EXPECT_EXIT(play_one_frame_and_exit(prefs, i), testing::ExitedWithCode(0), "") << "after " << i << " ms";
        std::filesystem::remove(prefs);
    }
}
