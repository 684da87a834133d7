/*
 * Opens an SDL window with an OpenGL context, translates SDL's events into the game's own, and
 * paces frames. open() builds everything or cleans up and returns nullptr. After that, each frame
 * calls poll_events(), which updates the size, pause and quit state and returns pointer events in
 * reference view coordinates, and then swap(), which shows the picture and sleeps until the next
 * frame is due. The view rectangle is derived from the drawable size on each request, so input
 * mapping follows a resize at once.
 */
#include "platform/render/window.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/core/pacing.h"
#include "platform/render/quality_settings.h"

namespace eng {

// The smaller of the two ratios wins, so the whole view fits and the rest becomes equal bars. A
// 1080x1080 window gives scale 1.125, size 608x1080 and x = 236. An empty window keeps the default
// rectangle with scale 1, so window_to_view() never divides by zero.
ViewRect ViewRect::fit(int w, int h) {
    ViewRect r;
    if (w <= 0 || h <= 0) return r;
    r.scale = std::min(static_cast<float>(w) / 540.f, static_cast<float>(h) / 960.f);
    r.width = std::max(1, static_cast<int>(std::lround(540.f * r.scale)));
    r.height = std::max(1, static_cast<int>(std::lround(960.f * r.scale)));
    r.x = (w - r.width) / 2;
    r.y = (h - r.height) / 2;
    return r;
}

namespace {
// The steady clock does not jump when the system time is set, which the frame pacing in swap()
// relies on.
uint64_t now_ns() {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

// Tries one context flavour; leaves SDL's GL attributes set for it.
SDL_GLContext try_context(SDL_Window* w, bool gles) {
    // Clears what an earlier attempt set, so the ES fallback does not inherit desktop settings.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the 3D view has its own depth buffer
    return SDL_GL_CreateContext(w);
}
}  // namespace

// Each failure path undoes the steps that came before it, in reverse order, and reads
// SDL_GetError() before the cleanup can replace the message.
std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error) {
    // A touch is a touch and a click is a click: no emulation either way, so nothing counts twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL picks its video driver during initialisation, so this hint has to be set before
    // SDL_InitSubSystem().
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // Offscreen drawing needs no driver-side window: still an SDL window for the context.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable && !options.offscreen) flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* sw = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      std::max(1, options.width), std::max(1, options.height), flags);
    if (!sw) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    bool gles = options.gles;
    SDL_GLContext ctx = try_context(sw, gles);
    // Only a failed desktop attempt falls back. If ES was asked for and failed, there is nothing
    // further to try.
    if (!ctx && !gles) {
        gles = true;
        ctx = try_context(sw, true);
    }
    if (!ctx) {
        error = std::string("cannot create an OpenGL 3.3 or GLES 3.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(sw);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(sw, ctx);
    // The swap interval belongs to the current context, so this must follow SDL_GL_MakeCurrent().
    SDL_GL_SetSwapInterval(options.vsync && !options.offscreen ? 1 : 0);

    // The constructor is private, which rules out make_unique. Once the handles are stored below,
    // the destructor is responsible for releasing them.
    std::unique_ptr<Window> w(new Window());
    w->options_ = options;
    w->window_ = sw;
    w->context_ = ctx;
    w->gles_ = gles;
    // On a high-DPI display the drawable can have more pixels than the window size that was asked
    // for.
    SDL_GL_GetDrawableSize(sw, &w->width_, &w->height_);
    w->last_swap_ns_ = now_ns();
    return w;
}

// The context goes before its window, and the video subsystem last; the quit balances the one
// SDL_InitSubSystem() made in open().
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Flips y, since SDL counts from the top and the view from the bottom, then removes the bars and
// the scale. In a 1080x1920 window the scale is 2, so (540, 480) becomes (270, 720).
Vec2 Window::window_to_view(Vec2 px) const {
    ViewRect v = view();
    return {(px.x - static_cast<float>(v.x)) / v.scale,
            (static_cast<float>(height_) - px.y - static_cast<float>(v.y)) / v.scale};
}

std::vector<WindowEvent> Window::poll_events() {
    std::vector<WindowEvent> out;
    SDL_Window* sw = static_cast<SDL_Window*>(window_);
    // Remembered so that the end of the call can tell whether the pause state changed overall.
    bool was_paused = paused();
    // Mouse positions come in window coordinates; the view is in drawable pixels.
    auto mouse_to_view = [&](int x, int y) {
        // With a 540-wide window on a 1080-wide drawable, mouse x 100 becomes pixel 200. The sizes
        // start at 1 and are clamped to 1 to avoid dividing by zero.
        int ww = 1, wh = 1;
        SDL_GetWindowSize(sw, &ww, &wh);
        return window_to_view(
            {static_cast<float>(x) * static_cast<float>(width_) / static_cast<float>(std::max(ww, 1)),
             static_cast<float>(y) * static_cast<float>(height_) / static_cast<float>(std::max(wh, 1))});
    };
    // SDL reports finger positions as fractions of the window from 0 to 1, so the drawable size
    // alone scales them.
    auto finger_to_view = [&](float x, float y) {
        return window_to_view({x * static_cast<float>(width_), y * static_cast<float>(height_)});
    };
    // Maps SDL's finger id to a small pointer id, starting at 2 because 0 is the mouse and 1 is
    // Space. Slots are reused, so the list grows only to the largest number of fingers held at
    // once.
    auto finger_id = [&](SDL_FingerID f) {
        for (size_t i = 0; i < fingers_.size(); ++i)
            if (fingers_[i] == static_cast<int64_t>(f)) return static_cast<int>(i) + 2;
        // Free slots are considered only after the full search for a known finger, or a held
        // finger could move to another id. With slots {-1, 7}, finger 7 stays pointer 3 and a new
        // finger 9 becomes pointer 2.
        for (size_t i = 0; i < fingers_.size(); ++i)
            if (fingers_[i] == -1) {
                fingers_[i] = static_cast<int64_t>(f);
                return static_cast<int>(i) + 2;
            }
        fingers_.push_back(static_cast<int64_t>(f));
        return static_cast<int>(fingers_.size()) + 1;
    };
    auto release_finger = [&](SDL_FingerID f) {
        for (auto& slot : fingers_)
            if (slot == static_cast<int64_t>(f)) slot = -1;
    };

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        WindowEvent ev;
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                quit_ = true;
                out.push_back({WindowEvent::Kind::Quit});
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                minimized_ = true;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                minimized_ = false;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED: {
                        int w = 0, h = 0;
                        SDL_GL_GetDrawableSize(sw, &w, &h);
                        // SDL can send both of these events for one resize; comparing with the
                        // stored size reports it once.
                        if (w != width_ || h != height_) {
                            width_ = w;
                            height_ = h;
                            out.push_back({WindowEvent::Kind::Resized});
                        }
                        break;
                    }
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        minimized_ = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                        minimized_ = false;
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        out.push_back({WindowEvent::Kind::Exposed});
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // Focus is kept apart from minimised because paused() combines them: a
                        // restored window stays paused until it has focus as well.
                        focused_ = false;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        focused_ = true;
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        quit_ = true;
                        out.push_back({WindowEvent::Kind::Quit});
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                ev.kind = e.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::Kind::PointerDown : WindowEvent::Kind::PointerUp;
                ev.pointer = 0;
                ev.position = mouse_to_view(e.button.x, e.button.y);
                // Motion is reported only while this is set, so hovering without the button
                // produces no events.
                mouse_down_ = e.type == SDL_MOUSEBUTTONDOWN;
                out.push_back(ev);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !mouse_down_) break;
                ev.kind = WindowEvent::Kind::PointerMove;
                ev.pointer = 0;
                ev.position = mouse_to_view(e.motion.x, e.motion.y);
                out.push_back(ev);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                ev.kind = e.type == SDL_FINGERDOWN ? WindowEvent::Kind::PointerDown
                          : e.type == SDL_FINGERUP ? WindowEvent::Kind::PointerUp
                                                   : WindowEvent::Kind::PointerMove;
                ev.pointer = finger_id(e.tfinger.fingerId);
                ev.position = finger_to_view(e.tfinger.x, e.tfinger.y);
                // The slot is freed after its id has been looked up, so the PointerUp carries the
                // same id as the PointerDown.
                if (e.type == SDL_FINGERUP) release_finger(e.tfinger.fingerId);
                out.push_back(ev);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // The system's back key, as on Android, quits when it is released; its press falls
                // through and is ignored by the Space check below.
                if (e.key.keysym.sym == SDLK_AC_BACK && e.type == SDL_KEYUP) {
                    quit_ = true;
                    out.push_back({WindowEvent::Kind::Quit});
                    break;
                }
                if (e.key.keysym.sym != SDLK_SPACE || e.key.repeat) break;
                // Drops a press while already down and a release while already up, so downs and
                // ups strictly alternate.
                if ((e.type == SDL_KEYDOWN) == space_down_) break;
                space_down_ = e.type == SDL_KEYDOWN;
                ev.kind = space_down_ ? WindowEvent::Kind::PointerDown : WindowEvent::Kind::PointerUp;
                ev.pointer = 1;
                // A key has no position, so the tap lands in the middle of the view, at (270,
                // 480).
                ev.position = {540.f * 0.5f, 960.f * 0.5f};
                out.push_back(ev);
                break;
        }
    }
    // Comparing once after the loop merges the changes: minimising and losing focus together give
    // one Paused, and losing and regaining focus within one call gives nothing.
    if (paused() != was_paused) out.push_back({paused() ? WindowEvent::Kind::Paused : WindowEvent::Kind::Resumed});
    return out;
}

void Window::swap() {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
    // Uncapped and offscreen frames return without sleeping but still record the time.
    if (options_.offscreen || options_.fps_cap <= 0) {
        last_swap_ns_ = now_ns();
        return;
    }
    // The frame cap: vsync may be off or faster than 60 Hz; sleep out the rest of the frame.
    const uint64_t frame = 1000000000ull / static_cast<uint64_t>(options_.fps_cap);
    // Counting from the previous target instead of the wake-up time keeps small oversleeps from
    // adding up. At 60 fps a frame is about 16.67 ms: after a swap at 0 that wakes at 17, the next
    // is due at 33.33. Waking at 50 is more than a frame late, so counting restarts from 50.
    uint64_t target = last_swap_ns_ + frame;
    uint64_t now = now_ns();
    if (now < target) {
        pace_wait(std::chrono::nanoseconds(target - now));
        now = now_ns();
    }
    // After a long stall, start counting afresh instead of racing to catch up.
    last_swap_ns_ = now > target + frame ? now : target;
}

}  // namespace eng
