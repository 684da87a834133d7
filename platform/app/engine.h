// The application: owns the scene and the engine services, loads the scene file, and runs
// frames in the engine's fixed order (see Engine::frame in engine.cpp).
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/app/command_line.h"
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
    // One frame of the given length (seconds of real time before clamping).
    void frame(float dt);
    // One frame of the run mode's length (1/fps headless and offscreen; measured in a window).
    void frame();
    // Runs until --seconds, --runs or a quit; returns the process exit status.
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

private:
    void scripted_input();
    void take_shots();
    void window_events();
    void draw_ui(Canvas2D& canvas);

    Options options_;
    Scene scene_;
    std::unique_ptr<SceneBuilder> builder_;
    std::unique_ptr<EngineSystems> systems_;
    SceneBuilder::CreationOrder creation_order_ = SceneBuilder::CreationOrder::AsWritten;
    uint64_t creation_seed_ = 0;
    float accumulator_ = 0;
    size_t next_tap_ = 0;
    size_t next_press_ = 0;
    float next_shot_ = 0;
    int shot_index_ = 0;
    bool paused_ = false;
    bool skip_draw_ = false;  // a short frame inside a long one: only the last draws
    bool window_failed_ = false;
    bool hold_network_ = false;                   // requests wait for the game to show (see start)
    static constexpr float k_network_hold = 2.f;  // seconds of real time at most
    RenderSettings render_settings_;
};

// Registers every engine component type once (safe to call again).
void register_engine_components();

}  // namespace eng
