// Coming back to the window after it lost focus: the game stands still behind "TAP TO CONTINUE"
// until a tap, which neither steers nor presses anything; while paused, the window shows its
// view again whenever it is uncovered.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>

#include "game/register_game.h"
#include "platform/app/engine.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "tests/support/game_harness.h"

namespace {

namespace fs = std::filesystem;

// Counts the updates in which a touch began, seen the way a game component would see it; the bool
// adds 0 or 1.
struct SteeringProbe : eng::Component {
    int steering_taps = 0;
    void update() override { steering_taps += eng::input().any_touch_began(); }
};

// The event is only queued here and takes effect in a later frame. The window is found through the
// current GL context, so the engine must have started first.
void push_window_event(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    SDL_PushEvent(&e);
}

TEST(ComingBack, AfterFocusReturnsTheGameWaitsForATapThatDoesNotSteer) {
    // The process id keeps test processes running at the same time from sharing one preference
    // file.
    const fs::path prefs = fs::temp_directory_path() / ("chainroll_coming_back_" + std::to_string(::getpid()) + ".json");
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // engine starts.
    std::ofstream(prefs) << R"({"third_slide": 1, "frsply": 1, "cur_lvl_txt": 2, "nxt_lvl_txt": 3})";
    game::register_game_components();
    eng::set_log_sink([](std::string_view) {});
    eng::Options o;
    o.mode = eng::RunMode::Window;  // on SDL's offscreen driver, asked for by name
    o.prefs_path = prefs.string();
    o.seed = 4;
    o.presses = {{"StartGame", 0.5f}};
    o.net_redirect = test::k_closed_local_port;
    {
        // The inner block destroys the engine before the log sink is reset and its preference file
        // removed.
        eng::Engine e(o);
        game::attach_game_hooks(e);
        std::string err;
        ASSERT_TRUE(e.start(err)) << err;
        // 90 frames of 1/60 s make 1.5 s, well past the StartGame press at 0.5 s.
        for (int i = 0; i < 90; ++i) e.frame(1.f / 60);  // the run has started
        auto* probe = e.scene().create_object("probe")->add_component<SteeringProbe>();
        e.frame(1.f / 60);

        push_window_event(SDL_WINDOWEVENT_FOCUS_LOST);
        // Taken before the frame that handles the focus loss, so every later count is relative to
        // the last unpaused picture.
        const uint64_t drawn = e.frames_drawn();
        e.frame(1.f / 60);
        EXPECT_EQ(e.frames_drawn(), drawn + 1) << "the paused view is shown once";
        // Both clock checks below compare with this value: equal while waiting, greater after the
        // tap.
        const float paused_at = eng::time().time();
        for (int i = 0; i < 30; ++i) e.frame(1.f / 60);
        EXPECT_EQ(e.frames_drawn(), drawn + 1) << "a paused window draws nothing more by itself";
        push_window_event(SDL_WINDOWEVENT_EXPOSED);
        e.frame(1.f / 60);
        EXPECT_EQ(e.frames_drawn(), drawn + 2) << "uncovered, it shows its view again";

        push_window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
        for (int i = 0; i < 30; ++i) e.frame(1.f / 60);
        EXPECT_TRUE(e.awaiting_continue());
        EXPECT_EQ(eng::time().time(), paused_at) << "the game went on before the tap";
        // One picture at the pause, one when uncovered and 30 while waiting make 32.
        EXPECT_EQ(e.frames_drawn(), drawn + 32) << "waiting, the view is drawn every frame";

        eng::input().tap();
        e.frame(1.f / 60);
        EXPECT_FALSE(e.awaiting_continue());
        for (int i = 0; i < 5; ++i) e.frame(1.f / 60);
        EXPECT_GT(eng::time().time(), paused_at);
        // The probe has been in the scene since before the pause, so a continuing tap that leaked
        // into any of these updates would be counted.
        EXPECT_EQ(probe->steering_taps, 0) << "the tap that continued also steered";

        // A later tap steers as usual.
        eng::input().tap();
        for (int i = 0; i < 3; ++i) e.frame(1.f / 60);
        // Three frames ran but the count is 1: a tap counts as begun in a single update, not for
        // as long as it is remembered.
        EXPECT_EQ(probe->steering_taps, 1);
    }
    eng::set_log_sink(nullptr);
    fs::remove(prefs);
}

}  // namespace
