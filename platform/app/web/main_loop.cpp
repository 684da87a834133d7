// The browser's frame: the page calls one frame per display refresh (emscripten's main loop
// on requestAnimationFrame); the engine never loops or sleeps here. A hidden page gets no
// frames at all, so its visibility is watched directly: hiding stops the game clock and the
// sound at once, and the first frame after showing again does not count the hidden time.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "platform/app/engine.h"
#include "platform/app/main_loop.h"
#include "platform/app/web/frame_work.h"
#include "platform/app/web/storage_sync.h"
#include "platform/core/services.h"
#include "platform/core/time.h"
#include "platform/prefs/prefs.h"
#include "platform/render/render_system.h"

namespace eng {

namespace {

struct WebLoop {
    Engine* engine = nullptr;
    double last_ms = 0;  // when the last frame ran
    bool hidden = false;
    bool shown = false;  // the 3D view has been drawn once
    std::string prefs_path;
};

// The game's frames are at most 60 a second, as on the desktop: on a faster display every
// other refresh is skipped (a little slack for the refresh's own jitter).
constexpr double k_min_frame_ms = 1000.0 / 60.0 - 4.0;
// Runs without a window (a seeded comparison) play frames as fast as they can, in slices
// that leave the page responsive.
constexpr double k_headless_slice_ms = 12.0;

EM_JS(void, silence_page_audio, (int silent), {
    // OpenAL's WebAudio contexts: suspended at once, so nothing already queued plays on.
    if (typeof AL === 'undefined' || !AL.contexts) return;
    for (const ctx of Object.values(AL.contexts)) {
        if (!ctx || !ctx.audioCtx) continue;
        if (silent) ctx.audioCtx.suspend(); else ctx.audioCtx.resume();
    }
});

// The page's clock when the game first showed its 3D view (after the loading screen).
EM_JS(void, report_first_shown, (), {
    if (Module.chainrollFirstShown === undefined) Module.chainrollFirstShown = performance.now();
});

EM_JS(void, report_game_ended, (int status), {
    if (Module.onGameEnded) Module.onGameEnded(status);
});

void set_hidden(WebLoop& loop, bool hidden) {
    if (loop.hidden == hidden) return;
    loop.hidden = hidden;
    loop.engine->set_paused(hidden);
    silence_page_audio(hidden ? 1 : 0);
    loop.last_ms = emscripten_get_now();
}

EM_BOOL on_visibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    set_hidden(*static_cast<WebLoop*>(user), e->hidden != 0);
    return EM_FALSE;
}

void end(WebLoop& loop, int status) {
    emscripten_cancel_main_loop();
    report_game_ended(status);
}

void frame(void* user) {
    WebLoop& loop = *static_cast<WebLoop*>(user);
    Engine& engine = *loop.engine;
    const double now = emscripten_get_now();
    if (engine.options().mode != RunMode::Window) {
        while (!engine.should_quit() && emscripten_get_now() - now < k_headless_slice_ms) engine.frame();
        sync_storage_after_frame(loop.prefs_path);
        if (engine.should_quit()) end(loop, 0);
        return;
    }
    if (loop.hidden || now - loop.last_ms < k_min_frame_ms) return;
    const float dt = static_cast<float>((now - loop.last_ms) / 1000.0);
    loop.last_ms = now;
    const uint64_t frames_before = time().frame_count();
    engine.frame(dt);
    // A long wait between calls (a slow renderer) is played as several short frames in one
    // call: what each of them cost is what a frame of the game costs.
    const uint64_t played = std::max<uint64_t>(1, time().frame_count() - frames_before);
    record_frame_work((emscripten_get_now() - now) / static_cast<double>(played), static_cast<int>(played));
    if (!loop.shown) {
        const RenderSystem* render = service<RenderSystem>();
        if (render && render->last_frame().view_drawn) {
            loop.shown = true;
            report_first_shown();
        }
    }
    sync_storage_after_frame(loop.prefs_path);
    if (engine.should_quit()) end(loop, 0);
}

}  // namespace

int run_main_loop(Engine& engine) {
    static WebLoop loop;
    loop.engine = &engine;
    loop.last_ms = emscripten_get_now();
    loop.prefs_path = engine.options().prefs_path.empty() ? Prefs::default_path() : engine.options().prefs_path;
    set_frame_work_engine(&engine);
    emscripten_set_visibilitychange_callback(&loop, EM_FALSE, on_visibility);
    EmscriptenVisibilityChangeEvent v{};
    if (emscripten_get_visibility_status(&v) == EMSCRIPTEN_RESULT_SUCCESS && v.hidden) set_hidden(loop, true);
    // Never returns: the page keeps calling frame(), and main's locals (the engine) live on.
    emscripten_set_main_loop_arg(frame, &loop, 0, 1);
    return 0;
}

}  // namespace eng
