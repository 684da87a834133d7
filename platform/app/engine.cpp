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
#include "platform/anim/register_anim.h"
#include "platform/app/app_control.h"
#include "platform/audio/audio_engine.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/builtin_clips.h"
#include "platform/core/background_thread.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/services.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/net/http_get.h"
#include "platform/net/open_url.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics.h"
#include "platform/prefs/prefs.h"
#include "platform/render/font_atlas.h"
#include "platform/render/register_render.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/window.h"
#include "platform/scene_file/scene_contract.h"
#include "platform/services/desktop_services.h"
#include "platform/ui/register_ui.h"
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

void register_engine_components() {
    static bool done = false;
    if (done) return;
    done = true;
    register_physics_components();
    register_anim_components();
    register_render_components();
    register_ui_components();
    register_audio_components();
}

Engine::Engine(Options options) : options_(std::move(options)), systems_(std::make_unique<EngineSystems>()) {
    register_engine_components();
}

Engine::~Engine() {
    if (systems_->physics) systems_->physics->clear();  // no contact callbacks while the scene is torn down
    scene_.clear();
    systems_->withdraw();
    set_current_scene(nullptr);
    // Requests still running end here, before the process' exit handlers: the HTTP library's
    // TLS clean-up runs among those and must not meet a request (or the library's own set-up,
    // made by the first request) still under way.
    if (HttpGet::workers_running() > 0) HttpGet::stop_all(2.f);
    if (hold_network_) HttpGet::hold_work(false);
}

static std::string default_scene_path() {
    // The scene ships beside the sources in a development build.
    fs::path p = fs::path(CHAINROLL_SOURCE_DIR) / "scene" / "Game.json";
    if (fs::exists(p)) return p.string();
    return "scene/Game.json";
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
        r.animations = AnimationLibrary::from_json(desc.animations);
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
    // OpenAL Soft reads its driver list from the environment. It is set here, before any other
    // thread of this start exists: changing the environment is not safe while another thread
    // reads it (the font lookup starts a process, SDL reads its hints).
    if (options_.mode == RunMode::Offscreen) setenv("ALSOFT_DRIVERS", "null", 1);
    time().reset();
    input().clear();
    app_control().reset();
    app_control().headless = options_.mode == RunMode::Headless;
    app_control().autoplay = options_.autoplay;
    if (options_.seed) rng().seed(*options_.seed);
    prefs().open(options_.prefs_path.empty() ? Prefs::default_path() : options_.prefs_path);

    // Network requests made by the scene wait until the game is on screen (the first frame
    // whose 3D view is drawn, after the loading screen, or at most k_network_hold seconds):
    // the first request loads the HTTP library, whose loading holds the dynamic loader that
    // the GL driver needs while it draws, and the start-up frames are the heaviest. Headless
    // runs have nothing to wait for.
    hold_network_ = options_.mode != RunMode::Headless;
    if (hold_network_) HttpGet::hold_work(true);
    // The scene file is read and checked, the physics world made and the sound device opened
    // on worker threads while this one opens the window and its GL context, the longest wait
    // of a start. Each is joined before anything uses it.
    const std::string path = options_.scene_path.empty() ? default_scene_path() : options_.scene_path;
    auto reading = std::async(std::launch::async, [path] {
        WorkerSlot slot;
        return read_scene(path);
    });
    auto making_physics = std::async(std::launch::async, [] {
        WorkerSlot slot;
        return std::make_unique<PhysicsWorld>();
    });
    // Sound: a real device in a window, OpenAL's null back end offscreen, nothing headless.
    const AudioOutput output = options_.mode == RunMode::Window      ? AudioOutput::Device
                               : options_.mode == RunMode::Offscreen ? AudioOutput::NullDevice
                                                                     : AudioOutput::Silent;
    auto opening_sound = std::async(std::launch::async, [this, output] {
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
    if (!systems_->render) systems_->render = std::make_unique<RenderSystem>(nullptr);
    systems_->animations = std::move(read.animations);
    if (read.render_settings) render_settings_ = *read.render_settings;
    builder_ = std::move(read.builder);
    builder_->set_creation_order(creation_order_, creation_seed_);

    // Store-service stand-ins. Headless nothing is drawn; no run without a window may start a
    // browser. Where nobody can press the close control (no window, or autoplay) full-screen
    // ads close themselves; offscreen a second after the control appears, so pictures show it.
    const bool headless = options_.mode == RunMode::Headless;
    const bool nobody_closes = options_.mode != RunMode::Window || options_.autoplay;
    DesktopReviewConfig review;
    review.dialog_auto_close = nobody_closes ? 2.f : 0.f;
    systems_->services.open(ads_config_path_beside(path), headless ? nullptr : &scene_, nobody_closes, review);
    if (options_.mode == RunMode::Offscreen) systems_->services.ads().set_auto_close(nobody_closes, 1.f);
    systems_->services.ads().set_pause_hook([this](bool p) { systems_->audio.set_paused(p); });
    if (headless) set_url_opener(headless_url_opener());
    systems_->render->set_ui_hook([this](Canvas2D& canvas) { draw_ui(canvas); });
    systems_->provide();
    set_current_scene(&scene_);
    try {
        load_scene();
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    next_shot_ = 0;
    return true;
}

void Engine::load_scene() {
    systems_->ui.reset();
    if (systems_->physics) systems_->physics->clear();
    render_settings() = render_settings_;
    builder_->load(scene_);
    accumulator_ = 0;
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

// --tap and --press fire at the first frame whose game time has reached them.
void Engine::scripted_input() {
    while (next_tap_ < options_.taps.size() && time().time() + 1e-6f >= options_.taps[next_tap_]) {
        input().tap_now();
        ++next_tap_;
    }
    while (next_press_ < options_.presses.size() && time().time() + 1e-6f >= options_.presses[next_press_].at) {
        auto& p = options_.presses[next_press_];
        if (!systems_->ui.press_bound(scene_, p.op))
            log_error("--press: no control bound to " + p.op + " accepts input at " + std::to_string(time().time()) +
                      " s");
        ++next_press_;
    }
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
                paused_ = true;
                systems_->audio.set_paused(true);
                break;
            case WindowEvent::Kind::Resumed:
                paused_ = false;
                systems_->audio.set_paused(false);
                break;
            case WindowEvent::Kind::Resized:
                break;
        }
    }
}

void Engine::draw_ui(Canvas2D& canvas) { systems_->ui.draw(scene_, canvas); }

void Engine::frame() { frame(1.f / static_cast<float>(options_.fps)); }

void Engine::frame(float dt) {
    // A frame longer than Time::k_long_frame (the machine stalled or was suspended) is played
    // as several short frames, drawn once at the end. The game clock still advances at most
    // Time::k_max_frame, but no update steers the ball or scrolls the track by more than a
    // short frame's worth, so the ball neither leaves the track sideways nor passes through
    // a piece. Only the last of them draws, so a slow renderer cannot feed on itself.
    if (!(dt >= 0)) dt = 0;  // negative or not a number
    if (dt > Time::k_long_frame + 1e-6f) {
        const float played = std::min(dt, Time::k_max_frame);
        const int n = static_cast<int>(std::ceil(played / Time::k_long_frame - 1e-3f));
        time().skip_realtime(std::isfinite(dt) ? dt - played : 0.f);
        for (int i = 0; i < n; ++i) {
            skip_draw_ = i + 1 < n;
            frame(played / static_cast<float>(n));
        }
        skip_draw_ = false;
        return;
    }
    // 1. Events and touches. A touch that began this frame has the Began phase for this frame only.
    input().begin_frame();
    window_events();
    if (paused_) {
        // Minimised or unfocused: the game clock stands still and nothing is drawn.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        return;
    }
    time().begin_frame(dt);
    systems_->audio.update(dt);
    scripted_input();
    if (on_frame_begin) on_frame_begin(*this);
    // Touches on screen controls press them and are not steering taps.
    systems_->ui.update(scene_, input());
    systems_->services.update(time().unscaled_delta_time());

    // 2. Fixed steps from the accumulator: FixedUpdate of every component, then one physics
    //    step, whose contact callbacks run inside it.
    accumulator_ += time().delta_time();
    while (accumulator_ >= Time::k_fixed_step - 1e-6f) {
        accumulator_ -= Time::k_fixed_step;
        time().set_in_fixed(true);
        scene_.run_fixed_update();
        systems_->physics->step(Time::k_fixed_step);
        time().set_in_fixed(false);
    }

    // 3. Start for components that have not started, then every Update.
    scene_.run_start();
    scene_.run_update();
    // 4. Routines waiting for game time or the next frame, and due delayed calls.
    scene_.run_timers();
    // Animations advance after routines and before LateUpdate, which sees this frame's values.
    AnimationSystem::update(scene_, time().delta_time());
    // 5. Every LateUpdate (camera follow reads the positions this frame settled).
    scene_.run_late_update();
    // 6. Drawing (nothing headless).
    if (systems_->window && !skip_draw_) {
        systems_->render->draw(scene_);
        take_shots();
        systems_->window->swap();
    }
    if (hold_network_ && !skip_draw_) {
        const bool shown = systems_->render && systems_->render->last_frame().view_drawn;
        if (shown || !systems_->render || !systems_->render->has_gpu() || time().realtime() >= k_network_hold) {
            hold_network_ = false;
            HttpGet::hold_work(false);
        }
    }
    // 7. Routines waiting for the end of the frame.
    scene_.run_end_of_frame();
    // 8. Objects destroyed during the frame are removed; a requested scene load happens last,
    //    so nothing of the old scene runs after it.
    scene_.flush_destroyed();
    if (!scene_.pending_load().empty()) {
        scene_.clear_pending_load();
        load_scene();
    }
}

int Engine::run() {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    while (!should_quit()) {
        if (options_.mode == RunMode::Window) {
            auto now = clock::now();
            float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            frame(dt);
        } else {
            frame();
        }
    }
    // The last frame is wholly drawn before the run ends, not cut off by the exit (a software
    // rasteriser is still filling it after the swap).
    if (systems_->render) systems_->render->finish();
    return 0;
}

}  // namespace eng
