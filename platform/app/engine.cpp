#include "platform/app/engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <future>
#include <optional>
#include <thread>

#include "platform/anim/animation_library.h"
#include "platform/anim/animation_system.h"
#include "platform/app/app_control.h"
#include "platform/app/display_check.h"
#include "platform/app/data_folder.h"
#include "platform/audio/audio_engine.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/builtin_clips.h"
#include "platform/core/background_thread.h"
#include "platform/core/frame_split.h"
#include "platform/core/scene_frame.h"
#include "platform/core/log.h"
#include "platform/core/pacing.h"
#include "platform/core/random.h"
#include "platform/core/run_state.h"
#include "platform/core/services.h"
#include "platform/core/start_work.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/canvas_2d.h"
#include "platform/net/http_get.h"
#include "platform/net/open_url.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/prefs.h"
#include "platform/render/font_atlas.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/window.h"
#include "platform/scene_file/scene_contract.h"
#include "platform/services/desktop_services.h"
#include "platform/ui/ui_system.h"

namespace eng {

namespace fs = std::filesystem;

// The engine services a run provides; absent ones (no window headless) stay null.
class EngineSystems {
public:
    // Made by start(), on a worker thread: its broadphase and pools take milliseconds to clear.
    std::unique_ptr<PhysicsWorld> physics;
    UiSystem ui;
    AnimationLibrary animations;
    AudioEngine audio;
    std::unique_ptr<Window> window;
    std::unique_ptr<RenderSystem> render;
    DesktopServices services;

    void provide() {
        provide_service<PhysicsWorld>(physics.get());
        provide_service<UiSystem>(&ui);
        provide_service<AnimationLibrary>(&animations);
        provide_service<AudioEngine>(&audio);
        provide_service<RenderSystem>(render.get());
        provide_service<Window>(window.get());
        services.provide();
    }
    void withdraw() {
        services.withdraw();
        provide_service<PhysicsWorld>(nullptr);
        provide_service<UiSystem>(nullptr);
        provide_service<AnimationLibrary>(nullptr);
        provide_service<AudioEngine>(nullptr);
        provide_service<RenderSystem>(nullptr);
        provide_service<Window>(nullptr);
    }
};

Engine::Engine(Options options)
    : options_(std::move(options)),
      systems_(std::make_unique<EngineSystems>()),
      scripted_(options_.taps, options_.presses) {
    register_engine_components();
    wire_frame();
}

Engine::~Engine() {
    if (systems_->physics) systems_->physics->clear();  // no contact callbacks while the scene is torn down
    scene_.clear();
    systems_->withdraw();
    // Requests still running end here, before the process' exit handlers: the HTTP library's
    // TLS clean-up runs among those and must not meet a request (or the library's own set-up,
    // made by the first request) still under way.
    if (HttpGet::workers_running() > 0) HttpGet::stop_all(2.f);
    network_hold_.release();
}

namespace {

// What reading the scene file yields: the builder, or the message naming what is wrong.
struct SceneRead {
    std::unique_ptr<SceneBuilder> builder;
    AnimationLibrary animations;
    std::optional<RenderSettings> render_settings;
    std::string error;
};

SceneRead read_scene(const std::string& path) {
    SceneRead r;
    try {
        SceneDesc desc = load_scene_desc(path);
        auto problems = scene_contract().check(desc);
        if (!problems.empty()) {
            r.error = "the scene breaks what the game looks up:";
            for (auto& p : problems) r.error += "\n  " + p;
            return r;
        }
        r.animations = AnimationLibrary::from_json(desc.animations, desc.animation_files);
        if (desc.sections.contains("render_settings")) {
            try {
                r.render_settings = RenderSettings::from_json(desc.sections["render_settings"]);
            } catch (const std::exception& e) {
                throw SceneError(path + ": render_settings: " + e.what());
            }
        }
        r.builder = std::make_unique<SceneBuilder>(std::move(desc));
    } catch (const std::exception& e) {
        r.error = e.what();
    }
    return r;
}

}  // namespace

bool Engine::start(std::string& error) {
    // Sound: a real device in a window, a device that plays to nothing offscreen, nothing headless.
    const AudioOutput output = options_.mode == RunMode::Window      ? AudioOutput::Device
                               : options_.mode == RunMode::Offscreen ? AudioOutput::NullDevice
                                                                     : AudioOutput::Silent;
    // The engine owns the environment: whatever this start puts in it is set here, before any
    // other thread of it exists (changing the environment is not safe while another thread
    // reads it: the font lookup starts a process, SDL reads its hints).
    choose_audio_driver(output);
    if (!HttpGet::redirect_off_machine(options_.net_redirect)) {
        error = "requests can only be redirected to an http address on this machine (127.0.0.1, localhost or "
                "[::1]), not '" + options_.net_redirect + "'";
        return false;
    }
    // A fresh run: clocks, touches, run counter, random generator and scene look (RunState).
    run_state().reset();
    app_control().headless = options_.mode == RunMode::Headless;
    app_control().autoplay = options_.autoplay;
    if (options_.seed) rng().seed(*options_.seed);
    options_.prefs_path.empty() ? prefs().open_default() : prefs().open(options_.prefs_path);

    // Network requests made by the scene wait until the game is on screen (StartupNetworkHold).
    // Headless runs have nothing to wait for.
    if (options_.mode != RunMode::Headless) network_hold_.hold();
    // The scene file is read and checked, the physics world made and the sound device opened
    // on worker threads while this one opens the window and its GL context, the longest wait
    // of a start. Each is joined before anything uses it.
    const std::string path = options_.scene_path.empty() ? default_scene_path() : options_.scene_path;
    auto reading = start_work([path] {
        WorkerSlot slot;
        return read_scene(path);
    });
    auto making_physics = start_work([] {
        WorkerSlot slot;
        return std::make_unique<PhysicsWorld>();
    });
    auto opening_sound = start_work([this, output] {
        WorkerSlot slot;
        systems_->audio.open(output);
    });

    // Then what is needed a little later, also on worker threads: the sounds are synthesised
    // (the effects for the first frame, the music in the background) and the font's common
    // glyphs rendered for the first draw. Workers run at most one fewer at a time than there
    // are processors (WorkerSlot), those needed first asked for first.
    prepare_builtin_clips();
    {
        std::vector<uint32_t> printable;
        for (uint32_t cp = 0x20; cp < 0x7F; ++cp) printable.push_back(cp);
        FontAtlas::warm_up(std::move(printable));
    }
    std::string window_error;
    if (options_.mode != RunMode::Headless) {
        WindowOptions wo;
        wo.offscreen = options_.mode == RunMode::Offscreen;
        wo.fps_cap = wo.offscreen ? 0 : 60;
        wo.vsync = !wo.offscreen;
        systems_->window = Window::open(wo, window_error);
        if (systems_->window) systems_->render = std::make_unique<RenderSystem>(systems_->window.get());
    }
    opening_sound.get();
    systems_->physics = making_physics.get();
    SceneRead read = reading.get();
    // An unusable scene is reported before a window that failed, as when they were made in turn.
    if (!read.error.empty()) {
        error = read.error;
        return false;
    }
    if (options_.mode != RunMode::Headless && !systems_->window) {
        error = "cannot open a window: " + window_error;
        window_failed_ = true;
        return false;
    }
    if (options_.mode == RunMode::Window && !window_is_visible(window_error)) {
        error = "cannot open a window: " + window_error;
        window_failed_ = true;
        return false;
    }
    if (!systems_->render) systems_->render = std::make_unique<RenderSystem>(nullptr);
    systems_->animations = std::move(read.animations);
    if (read.render_settings) render_settings_ = *read.render_settings;
    builder_ = std::move(read.builder);
    builder_->set_creation_order(creation_order_, creation_seed_);

    // Store-service stand-ins. Headless nothing is drawn; no run without a window (headless or
    // offscreen) may start a browser. Where nobody can press the close control (no window, or autoplay) full-screen
    // ads close themselves; offscreen a second after the control appears, so pictures show it.
    const bool headless = options_.mode == RunMode::Headless;
    const bool nobody_closes = options_.mode != RunMode::Window || options_.autoplay;
    DesktopReviewConfig review;
    review.dialog_auto_close = nobody_closes ? 2.f : 0.f;
    systems_->services.open(ads_config_path_beside(path), headless ? nullptr : &scene_, nobody_closes, review);
    if (options_.mode == RunMode::Offscreen) systems_->services.ads().set_auto_close(nobody_closes, 1.f);
    systems_->services.ads().set_pause_hook([this](bool p) { systems_->audio.set_paused(p); });
    if (options_.mode != RunMode::Window) set_url_opener(headless_url_opener());
    systems_->render->set_ui_hook([this](Canvas2D& canvas) { draw_ui(canvas); });
    systems_->provide();
    try {
        load_scene();
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    next_shot_ = 0;
    return true;
}

// The scene's part of every frame, with the engine's services in its hooks (see SceneFrame).
void Engine::wire_frame() {
    FrameHooks& h = scene_frame_.hooks;
    h.begin = [this] {
        systems_->audio.update(time().unscaled_delta_time());
        scripted_.fire(scene_, systems_->ui);
        if (on_frame_begin) on_frame_begin(*this);
        // Touches on screen controls press them and are not steering taps.
        systems_->ui.update(scene_, input());
        systems_->services.update(time().unscaled_delta_time());
    };
    // Under a full-screen ad the game stands still, as it does on a phone, where the app is
    // paused while the ad shows: the ad and its close control go on, the scene does not.
    // So does it while it waits for the tap that continues it after a pause.
    h.frozen = [this] { return systems_->services.ads().pausing_game() || awaiting_continue_; };
    h.physics = [this](float step) { systems_->physics->step(step); };
    h.animate = [this](float dt) { AnimationSystem::update(scene_, dt); };
    h.draw = [this] {
        // Nothing is drawn headless, nor by a short frame inside a long one.
        if (skip_draw_) return;
        if (systems_->window) {
            systems_->render->draw(scene_);
            take_shots();
            systems_->window->swap();
            ++frames_drawn_;
        }
        network_hold_.frame_drawn(systems_->render.get());
    };
}

void Engine::load_scene() {
    systems_->ui.reset();
    if (systems_->physics) systems_->physics->clear();
    render_settings() = render_settings_;
    builder_->load(scene_);
    scene_frame_.reset();
    if (on_scene_loaded) on_scene_loaded(*this);
}

bool Engine::should_quit() const {
    if (app_control().quitting()) return true;
    // --seconds 0 runs exactly one frame (drawn, with a window): start-up timing stops there.
    if (options_.seconds && *options_.seconds <= 0) return time().frame_count() >= 1;
    if (options_.seconds && time().time() >= *options_.seconds - 1e-6f) return true;
    if (options_.runs && app_control().runs_ended() >= *options_.runs) return true;
    return false;
}

void Engine::take_shots() {
    if (options_.shots_dir.empty() || !systems_->render || !systems_->render->has_gpu()) return;
    // On the real clock: a game paused under a full-screen ad still gets its pictures.
    if (time().realtime() + 1e-6f < next_shot_) return;
    next_shot_ += options_.shot_every;
    std::error_code ec;
    fs::create_directories(options_.shots_dir, ec);
    char name[64];
    std::snprintf(name, sizeof name, "shot_%04d_%07.2fs.png", shot_index_++, static_cast<double>(time().time()));
    std::string err;
    if (!systems_->render->save_png((fs::path(options_.shots_dir) / name).string(), &err))
        log_error("screenshot: " + err);
}

// Window events become touches; pausing follows minimise and focus, as a phone app does.
void Engine::window_events() {
    Window* w = systems_->window.get();
    if (!w) return;
    for (const WindowEvent& e : w->poll_events()) {
        switch (e.kind) {
            case WindowEvent::Kind::Quit:
                app_control().quit();
                break;
            case WindowEvent::Kind::PointerDown:
                input().touch_down(e.pointer, e.position);
                break;
            case WindowEvent::Kind::PointerMove:
                input().touch_move(e.pointer, e.position);
                break;
            case WindowEvent::Kind::PointerUp:
                input().touch_up(e.pointer, e.position);
                break;
            case WindowEvent::Kind::Paused:
                set_paused(true);
                break;
            case WindowEvent::Kind::Resumed:
                set_paused(false);
                break;
            case WindowEvent::Kind::Exposed:
                redraw_ = paused_;  // running frames draw anyway
                break;
            case WindowEvent::Kind::Resized:
                break;
        }
    }
}

// Stops or starts the game clock and the sound. Coming back, the game waits for a tap before it
// goes on: the player may not be ready, and a run must not go on the instant the window is
// focused or the page shown again.
void Engine::set_paused(bool paused) {
    if (paused && !paused_) {
        awaiting_continue_ = true;
        redraw_ = true;  // the paused view shows that at once
    }
    paused_ = paused;
    systems_->audio.set_paused(paused);
}

void Engine::draw_ui(Canvas2D& canvas) {
    systems_->ui.draw(scene_, canvas);
    if (awaiting_continue_) {
        canvas.rect({0, 0}, {540, 960}, Color{0, 0, 0, 0.5f});
        canvas.text({270, 480}, "TAP TO CONTINUE", 46, Color::white(), {0.5f, 0.5f}, 3, Color::black());
    }
}

// A tap that ends the wait after a pause: it goes on with the game and does nothing else (it is
// neither a steering tap nor a press of a control under it).
bool Engine::take_continue_tap() {
    bool tapped = false;
    for (Touch& t : input().mutable_touches())
        if (t.phase == TouchPhase::Began) {
            t.phase = TouchPhase::Stationary;
            t.consumed_by_ui = true;
            tapped = true;
        }
    return tapped;
}

// A paused window shows its last frame again when uncovered (and the wait for a tap at once).
void Engine::redraw_paused() {
    redraw_ = false;
    if (!systems_->window || !systems_->render) return;
    systems_->render->draw(scene_);
    systems_->window->swap();
    ++frames_drawn_;
}

void Engine::frame() { frame(1.f / static_cast<float>(options_.fps)); }

void Engine::frame(float dt) {
    // A frame longer than Time::k_long_frame (the machine stalled or was suspended) is played
    // as several short frames (split_frame), drawn once at the end. The game clock still
    // advances at most Time::k_max_frame, but no update steers the ball or scrolls the track by
    // more than a short frame's worth, so the ball neither leaves the track sideways nor passes
    // through a piece. Only the last of them draws, so a slow renderer cannot feed on itself.
    const FrameSplit split = split_frame(dt);
    time().skip_realtime(split.skipped);
    for (int i = 0; i < split.pieces; ++i) {
        skip_draw_ = i + 1 < split.pieces;
        play_frame(split.piece);
    }
    skip_draw_ = false;
}

void Engine::play_frame(float dt) {
    // Events and touches first: a touch that began this frame has the Began phase for this
    // frame only.
    input().begin_frame();
    window_events();
    // Minimised or unfocused: the game clock stands still; the view is drawn only when it must
    // be shown again.
    if (paused_) {
        if (redraw_) redraw_paused();
        return;
    }
    if (awaiting_continue_ && take_continue_tap()) awaiting_continue_ = false;
    scene_frame_.run(scene_, dt);
    // A requested scene load happens last, so nothing of the old scene runs after it.
    if (!scene_.pending_load().empty()) {
        scene_.clear_pending_load();
        load_scene();
    }
}

int Engine::run() {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    while (!should_quit()) {
        // Component calls catch what they throw themselves; this is the last line for the rest of
        // a frame (a scene reload, a service): the run ends with a message and the exit status
        // of a broken scene instead of an abort. Progress is already on disk.
        try {
            if (options_.mode == RunMode::Window) {
                auto now = clock::now();
                float dt = std::chrono::duration<float>(now - last).count();
                last = now;
                frame(dt);
            } else {
                frame();
            }
        } catch (const std::exception& e) {
            log_error(std::string("chainroll: the game stopped: ") + e.what());
            if (systems_->render) systems_->render->finish();
            return 3;
        }
        // A paused window waits for its events at a low rate.
        if (paused_) std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    // The last frame is wholly drawn before the run ends, not cut off by the exit (a software
    // rasteriser is still filling it after the swap).
    if (systems_->render) systems_->render->finish();
    return 0;
}

}  // namespace eng
