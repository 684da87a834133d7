// Animation controller: named states, each playing one clip on this object and its children.
//
// Scene fields:
//   "states": { "hand": "TapHandClip", "idle": { inline clip } }   state -> clip name in the
//             scene's "animations" section, or a clip written inline. When the scene's
//             AnimationLibrary is provided before loading (the engine does), a name it lacks
//             is a load error.
//   "default_state": "idle"   played whenever the animator is enabled, and by rebind()
//   "speed": 1
//
// Evaluation: AnimationSystem::update advances every enabled animator once per frame, after
// routines and delayed calls and before LateUpdate. play() and rebind() apply the state's first
// key at once, so a value read right after them is already the state's start value.
// A clip that does not loop writes its last key once when it ends and then leaves the
// properties alone (is_playing() turns false; current_state() still names it).
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace eng {

// The "states" field: each state names a library clip or carries its own.
struct AnimatorStates {
    struct State {
        std::string name;
        std::string clip_name;                      // library clip, looked up at each play
        std::shared_ptr<const AnimationClip> clip;  // written inline (then clip_name is empty)
    };
    std::vector<State> states;
    const State* find(std::string_view name) const;
};

template <>
struct FieldCodec<AnimatorStates> {
    static void read(const Json& j, BindContext&, AnimatorStates& out);
};

class Animator : public Component {
public:
    // Starts the named state at time 0, unless it is already the current state and still
    // playing: code that plays a state on every frame (turning, the tap hand) keeps it running
    // instead of freezing it on its first key. A finished state starts again. An unknown state
    // is logged and ignored.
    void play(std::string_view state);
    // Starts the named state at time 0 whatever is playing.
    void restart(std::string_view state);
    // Stops advancing; properties keep their current values.
    void stop();
    // Re-resolves every track target (after the object's children changed), then restarts the
    // default state, or stops when there is none.
    void rebind();

    float speed() const { return speed_; }
    void set_speed(float s) { speed_ = s; }
    bool is_playing() const { return playing_; }
    const std::string& current_state() const { return state_; }
    float state_time() const { return time_; }
    bool has_state(std::string_view name) const { return states_.find(name) != nullptr; }
    const AnimatorStates& states() const { return states_; }
    const std::string& default_state() const { return default_state_; }

    // Adds or replaces a state in code (tests, objects built without a scene file).
    void add_state(std::string name, std::shared_ptr<const AnimationClip> clip);
    void set_default_state(std::string name) { default_state_ = std::move(name); }

    // Advances by dt × speed and writes the sampled values (AnimationSystem calls this).
    void advance(float dt);

    void on_enable() override;
    void on_disable() override;

    static void reflect();

private:
    struct Binding {
        const AnimationTrack* track = nullptr;
        GameObject* target = nullptr;
        PropertyWriter write;
    };
    bool resolve_clip();  // finds the current state's clip (inline, or in the library)
    void start_current();
    GameObject* target_at(const std::string& path);
    void bind_tracks();
    void apply();

    AnimatorStates states_;
    std::string default_state_;
    float speed_ = 1;

    std::string state_;
    std::shared_ptr<const AnimationClip> clip_;
    std::vector<Binding> bindings_;
    // Track targets by path, resolved once per enable or rebind (as a controller binds its
    // targets): a child swapped in later is seen only after rebind().
    std::vector<std::pair<std::string, GameObject*>> targets_;
    bool playing_ = false;
    bool pending_ = false;  // play() ran before the clip could be found
    float time_ = 0;
};

}  // namespace eng
