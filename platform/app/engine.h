// The application: owns the scene and the engine services, loads the scene file, and runs
// frames: window events, then the scene's part in the engine's fixed order (SceneFrame, whose
// hooks are the engine's services), then a requested scene load.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/app/command_line.h"
#include "platform/app/network_hold.h"
#include "platform/app/scripted_input.h"
#include "platform/core/scene_frame.h"
#include "platform/app/register_engine.h"
#include "platform/core/scene.h"
#include "platform/render/render_settings.h"
#include "platform/scene_file/scene_builder.h"

namespace eng {

class EngineSystems;  // the optional subsystems (physics, drawing, sound, UI, animation)
class Canvas2D;

class Engine {
public:
    explicit Engine(Options options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Opens the preference store, reads and checks the scene file, opens the window (unless
    // headless) and loads the scene. False with a message when the scene is unusable.
    bool start(std::string& error);
    // One frame of the given length (seconds of real time before clamping). It neither waits
    // nor sleeps, so a browser's frame callback can call it once per frame.
    void frame(float dt);
    // One frame of the run mode's length (1/fps headless and offscreen; measured in a window).
    void frame();
    // The desktop loop: frames until --seconds, --runs or a quit (a paused window sleeps
    // between them); returns the process exit status.
    int run();

    // For tests: wake the scene's objects in another order at every load (call before start).
    void set_creation_order(SceneBuilder::CreationOrder o, uint64_t seed = 0) {
        creation_order_ = o;
        creation_seed_ = seed;
    }

    Scene& scene() { return scene_; }
    SceneBuilder& builder() { return *builder_; }
    const Options& options() const { return options_; }
    bool should_quit() const;
    // Reloads the scene file's objects now (outside a frame); the game asks through
    // Scene::request_load, which the frame performs at its end.
    void load_scene();
    // Called after every load, before the first frame of it (the autoplay player hooks in here).
    std::function<void(Engine&)> on_scene_loaded;
    // Called once per frame after input is gathered, before the fixed steps.
    std::function<void(Engine&)> on_frame_begin;
    bool window_failed() const { return window_failed_; }
    // After the window was paused (focus lost, minimised) the game stands still, showing
    // "TAP TO CONTINUE", until a tap, which does nothing else.
    bool awaiting_continue() const { return awaiting_continue_; }
    uint64_t frames_drawn() const { return frames_drawn_; }  // frames shown in the window
    // Stops the game clock and the sound (and starts them again), as minimising does; the
    // browser calls it when the page is hidden, as it stops calling frames then.
    void set_paused(bool paused);
    bool paused() const { return paused_; }

private:
    // One piece of a frame, at most Time::k_long_frame long (see frame).
    void play_frame(float dt);
    void wire_frame();
    bool take_continue_tap();
    void redraw_paused();
    void take_shots();
    void window_events();
    void draw_ui(Canvas2D& canvas);

    Options options_;
    Scene scene_;
    std::unique_ptr<SceneBuilder> builder_;
    std::unique_ptr<EngineSystems> systems_;
    SceneBuilder::CreationOrder creation_order_ = SceneBuilder::CreationOrder::AsWritten;
    uint64_t creation_seed_ = 0;
    SceneFrame scene_frame_;
    ScriptedInput scripted_;
    float next_shot_ = 0;
    int shot_index_ = 0;
    bool paused_ = false;
    bool awaiting_continue_ = false;  // after a pause, until a tap (see take_continue_tap)
    bool redraw_ = false;             // a paused window must show its view again
    uint64_t frames_drawn_ = 0;
    bool skip_draw_ = false;  // a short frame inside a long one: only the last draws
    bool window_failed_ = false;
    StartupNetworkHold network_hold_;
    RenderSettings render_settings_;
};

}  // namespace eng
