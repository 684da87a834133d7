// Runs the real game headless for behaviour tests: loads scene/Game.json with a seed and a
// temporary preference file, steps frames, begins touches, presses controls and reads objects.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/engine.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs.h"

namespace test {

// Where tests send what would leave the machine: nothing listens there, so a request fails
// at once (see tests/support/net_guard/net_guard.cpp for what happens to anything else).
inline constexpr const char* k_closed_local_port = "http://127.0.0.1:9/";

class GameHarness {
public:
    // prefs: values written to the store before the game starts.
    explicit GameHarness(uint64_t seed = 1, const std::map<std::string, int>& prefs = {}, bool autoplay = false,
                         eng::SceneBuilder::CreationOrder order = eng::SceneBuilder::CreationOrder::AsWritten);
    ~GameHarness();

    eng::Engine& engine() { return *engine_; }
    eng::Scene& scene() { return engine_->scene(); }
    bool started() const { return started_; }
    const std::string& error() const { return error_; }

    // Frames of 1/60 s unless told otherwise.
    void step(int frames = 1, float dt = 1.f / 60.f);
    // Steps until at least `seconds` more of game time has passed.
    void run_for(float seconds, float dt = 1.f / 60.f);
    // A touch begins at the next frame (and ends the frame after).
    void tap();
    // Presses the screen control bound to the operation; false if there is none.
    bool press(const std::string& op);

    eng::GameObject* find(const std::string& name) const;
    template <class T>
    T* find_component() const {
        return engine_->scene().find_object_of_type<T>(true);
    }
    int pref(const std::string& key) const { return eng::prefs().get_int(key); }

    // Game log lines written so far.
    const std::vector<std::string>& log() const { return *log_; }
    const std::string& prefs_path() const { return prefs_path_; }

private:
    std::unique_ptr<eng::Engine> engine_;
    std::shared_ptr<std::vector<std::string>> log_;
    std::string prefs_path_;
    std::string error_;
    bool started_ = false;
};

}  // namespace test
