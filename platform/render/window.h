// The game window and its OpenGL context (SDL2). Desktop builds ask for OpenGL 3.3 core;
// `offscreen` uses SDL's offscreen video driver (EGL, no display needed) for screenshots
// and GL tests.
//
// Input arrives as pointer events already mapped into the 540x960 reference view (origin
// bottom left): the left mouse button is pointer 0, each finger its own id (SDL's mouse
// and touch emulation are switched off so a tap is never seen twice), and Space is a tap
// (pointer 1, down then up). Events outside the letterboxed view are still delivered, with
// positions outside 0..540 x 0..960.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace eng {

struct WindowOptions {
    int width = 540;
    int height = 960;
    bool offscreen = false;
    bool vsync = true;
    // Frames a second at most (sleeps in swap() when vsync is faster or off); 0: no cap.
    int fps_cap = 60;
    bool resizable = true;
    // Ask for OpenGL ES 3.0, the phone's API, instead of desktop OpenGL 3.3 (which is tried
    // first otherwise, with ES as the fallback).
    bool gles = false;
    std::string title = "Chainroll";
};

struct WindowEvent {
    enum class Kind {
        Quit,  // window closed (or the system asked the app to quit)
        PointerDown,
        PointerMove,
        PointerUp,
        Resized,  // size() changed
        Paused,   // minimised or focus lost: the game should pause and go quiet
        Resumed,  // restored and focused again
        Exposed,  // uncovered: what the window showed must be drawn again
    };
    Kind kind = Kind::Quit;
    int pointer = 0;      // pointer id (PointerDown/Move/Up)
    Vec2 position{0, 0};  // reference view pixels, origin bottom left
};

// The 9:16 view fitted into the window: offset and size in window pixels (origin bottom
// left, a GL viewport) and the scale from reference pixels to window pixels.
struct ViewRect {
    int x = 0, y = 0, width = 540, height = 960;
    float scale = 1.f;
    static ViewRect fit(int window_width, int window_height);
};

class Window {
public:
    // Opens the window and makes its GL context current. nullptr with a message when no GL
    // context can be made (no display, no driver).
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drawable size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    ViewRect view() const { return ViewRect::fit(width_, height_); }
    bool offscreen() const { return options_.offscreen; }
    // Minimised or unfocused: the engine pauses the game.
    bool paused() const { return minimized_ || !focused_; }
    bool quit_requested() const { return quit_; }

    // Reads every pending event (call once per frame).
    std::vector<WindowEvent> poll_events();
    // Shows the drawn frame, then waits out the rest of the frame under the fps cap.
    void swap();
    // Window pixels (origin top left, as SDL reports them) to reference view pixels.
    Vec2 window_to_view(Vec2 window_px) const;

    // For the drawing back end.
    bool is_gles() const { return gles_; }
    void* native() const { return window_; }

private:
    Window() = default;
    WindowOptions options_;
    void* window_ = nullptr;   // SDL_Window*
    void* context_ = nullptr;  // SDL_GLContext
    int width_ = 0, height_ = 0;
    bool minimized_ = false, focused_ = true, quit_ = false, gles_ = false;
    bool space_down_ = false;
    bool mouse_down_ = false;
    std::vector<int64_t> fingers_;  // SDL finger ids by pointer slot (-1: free)
    uint64_t last_swap_ns_ = 0;
};

}  // namespace eng
