#include "platform/app/engine.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/anim/animation_library.h"
#include "platform/anim/animation_system.h"
#include "platform/anim/register_anim.h"
#include "platform/app/app_control.h"
#include "platform/core/services.h"
#include "platform/ui/register_ui.h"
#include "platform/ui/ui_system.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/scene_file/scene_contract.h"

namespace eng {

namespace fs = std::filesystem;

// The engine services a run provides; absent ones (no window headless) stay null.
class EngineSystems {
public:
    UiSystem ui;
    AnimationLibrary animations;

    void provide() {
        provide_service<UiSystem>(&ui);
        provide_service<AnimationLibrary>(&animations);
    }
    void withdraw() {
        provide_service<UiSystem>(nullptr);
        provide_service<AnimationLibrary>(nullptr);
    }
};

void register_engine_components() {
    static bool done = false;
    if (done) return;
    done = true;
    register_anim_components();
    register_ui_components();
}

Engine::Engine(Options options) : options_(std::move(options)), systems_(std::make_unique<EngineSystems>()) {
    register_engine_components();
}

Engine::~Engine() {
    scene_.clear();
    systems_->withdraw();
    set_current_scene(nullptr);
}

static std::string default_scene_path() {
    // The scene ships beside the sources in a development build.
    fs::path p = fs::path(CHAINROLL_SOURCE_DIR) / "scene" / "Game.json";
    if (fs::exists(p)) return p.string();
    return "scene/Game.json";
}

bool Engine::start(std::string& error) {
    time().reset();
    input().clear();
    app_control().reset();
    app_control().headless = options_.mode == RunMode::Headless;
    app_control().autoplay = options_.autoplay;
    if (options_.seed) rng().seed(*options_.seed);
    prefs().open(options_.prefs_path.empty() ? Prefs::default_path() : options_.prefs_path);

    std::string path = options_.scene_path.empty() ? default_scene_path() : options_.scene_path;
    try {
        SceneDesc desc = load_scene_desc(path);
        auto problems = scene_contract().check(desc);
        if (!problems.empty()) {
            error = "the scene breaks what the game looks up:";
            for (auto& p : problems) error += "\n  " + p;
            return false;
        }
        systems_->animations = AnimationLibrary::from_json(desc.animations);
        builder_ = std::make_unique<SceneBuilder>(std::move(desc));
        builder_->set_creation_order(creation_order_, creation_seed_);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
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
    builder_->load(scene_);
    accumulator_ = 0;
    if (on_scene_loaded) on_scene_loaded(*this);
}

bool Engine::should_quit() const {
    if (app_control().quitting()) return true;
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
            log_error("--press: no control bound to " + p.op + " accepts input at " + std::to_string(time().time()) + " s");
        ++next_press_;
    }
}

void Engine::take_shots() {}

void Engine::frame() { frame(1.f / static_cast<float>(options_.fps)); }

void Engine::frame(float dt) {
    // 1. Events and touches. A touch that began this frame has the Began phase for this frame only.
    input().begin_frame();
    if (paused_) return;
    time().begin_frame(dt);
    scripted_input();
    if (on_frame_begin) on_frame_begin(*this);
    // Touches on screen controls press them and are not steering taps.
    systems_->ui.update(scene_, input());

    // 2. Fixed steps from the accumulator: FixedUpdate of every component, then one physics
    //    step, whose contact callbacks run inside it.
    accumulator_ += time().delta_time();
    while (accumulator_ >= Time::k_fixed_step - 1e-6f) {
        accumulator_ -= Time::k_fixed_step;
        time().set_in_fixed(true);
        scene_.run_fixed_update();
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
    // 6. Drawing.
    take_shots();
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
    return 0;
}

}  // namespace eng
