/*
 * Sets up one engine per harness on its own preference file, then drives it frame by frame. The
 * constructor does all the setup and keeps the start's outcome for the test to check. Clock, input
 * and log sink are reached through free functions, not through the harness.
 */
#include "tests/support/game_harness.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "game/register_game.h"
#include "platform/core/log.h"
#include "platform/core/services.h"
#include "platform/ui/ui_system.h"
#include "platform/core/time.h"
#include "platform/input/input.h"

namespace test {

namespace fs = std::filesystem;

GameHarness::GameHarness(uint64_t seed, const std::map<std::string, int>& prefs, bool autoplay,
                         eng::SceneBuilder::CreationOrder order)
    : log_(std::make_shared<std::vector<std::string>>()) {
    static std::atomic<int> counter{0};
    // The process id separates test programs running at once, the counter harnesses within one:
    // process 4242 gets chainroll_test_4242_0.json, then _1.
    prefs_path_ = (fs::temp_directory_path() /
                   ("chainroll_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + ".json"))
                      .string();
    fs::remove(prefs_path_);
    {
        eng::Prefs p;
        p.open(prefs_path_);
        for (auto& [k, v] : prefs) p.set_int(k, v);
    }
    game::register_game_components();
    eng::Options o;
    o.mode = eng::RunMode::Headless;
    o.prefs_path = prefs_path_;
    o.seed = seed;
    o.autoplay = autoplay;
    o.net_redirect = k_closed_local_port;  // the connectivity check never leaves the machine
    engine_ = std::make_unique<eng::Engine>(o);
    engine_->set_creation_order(order, seed);
    game::attach_game_hooks(*engine_);
    // The sink shares ownership of the vector instead of capturing this; it is set before start()
    // so startup lines are recorded.
    auto log = log_;
    eng::set_log_sink([log](std::string_view line) { log->emplace_back(line); });
    started_ = engine_->start(error_);
}

GameHarness::~GameHarness() {
    engine_.reset();
    eng::set_log_sink(nullptr);
    // With an error code, remove reports failure without throwing out of the destructor.
    std::error_code ec;
    fs::remove(prefs_path_, ec);
    fs::remove(prefs_path_ + ".bad", ec);
}

void GameHarness::step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) engine_->frame(dt);
}

void GameHarness::run_for(float seconds, float dt) {
    // The slack stops float rounding from adding a frame: 0.5 s at 1/60 should take 30.
    float until = eng::time().time() + seconds - 1e-5f;
    while (eng::time().time() < until) engine_->frame(dt);
}

void GameHarness::tap() { eng::input().tap(); }

bool GameHarness::press(const std::string& op) {
    auto* ui = eng::service<eng::UiSystem>();
    return ui && ui->press_bound(engine_->scene(), op);
}

eng::GameObject* GameHarness::find(const std::string& name) const {
    return engine_->scene().find_including_inactive(name);
}

}  // namespace test
