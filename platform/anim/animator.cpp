#include "platform/anim/animator.h"

#include <cmath>

#include "platform/anim/animation_library.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/services.h"

namespace eng {

const AnimatorStates::State* AnimatorStates::find(std::string_view name) const {
    for (auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

void FieldCodec<AnimatorStates>::read(const Json& j, BindContext&, AnimatorStates& out) {
    if (!j.is_object()) throw FieldError("expected an object: state name -> clip name or clip");
    // The engine provides the scene's clips before it builds the objects, so a state naming a
    // clip the file lacks is refused at load rather than found silent in play.
    const AnimationLibrary* lib = service<AnimationLibrary>();
    out.states.clear();
    for (auto& [name, v] : j.items()) {
        AnimatorStates::State s;
        s.name = name;
        if (v.is_string()) {
            s.clip_name = v.get<std::string>();
            if (s.clip_name.empty()) throw FieldError("state '" + name + "' names no clip");
            if (lib && !lib->find(s.clip_name))
                throw FieldError("state '" + name + "' plays clip '" + s.clip_name +
                                 "', which the \"animations\" section lacks");
        } else if (v.is_object()) {
            try {
                s.clip = AnimationClip::from_json(name, v);
            } catch (const std::runtime_error& e) {
                throw FieldError(e.what());
            }
        } else {
            throw FieldError("state '" + name + "': expected a clip name or a clip");
        }
        out.states.push_back(std::move(s));
    }
}

void Animator::add_state(std::string name, std::shared_ptr<const AnimationClip> clip) {
    for (auto& s : states_.states)
        if (s.name == name) {
            s.clip = std::move(clip);
            s.clip_name.clear();
            return;
        }
    states_.states.push_back({std::move(name), {}, std::move(clip)});
}

void Animator::play(std::string_view state) {
    if (playing_ && !pending_ && state_ == state) return;
    restart(state);
}

void Animator::restart(std::string_view state) {
    if (!states_.find(state)) {
        log_error("Animator on '" + (game_object() ? game_object()->name() : std::string("?")) + "': no state '" +
                  std::string(state) + "'");
        return;
    }
    state_ = std::string(state);
    start_current();
}

void Animator::start_current() {
    time_ = 0;
    playing_ = true;
    bindings_.clear();
    clip_.reset();
    // An animator that is off starts the state when it next runs (if its default state does
    // not take over on enable).
    pending_ = !is_active_and_enabled() || !resolve_clip();
    if (pending_) return;
    bind_tracks();
    apply();
}

void Animator::stop() {
    playing_ = false;
    pending_ = false;
}

void Animator::rebind() {
    targets_.clear();
    bindings_.clear();
    if (!default_state_.empty() && states_.find(default_state_)) {
        state_ = default_state_;
        start_current();
    } else {
        stop();
    }
}

bool Animator::resolve_clip() {
    const AnimatorStates::State* s = states_.find(state_);
    if (!s) return false;
    if (s->clip) {
        clip_ = s->clip;
        return true;
    }
    if (auto* lib = service<AnimationLibrary>()) clip_ = lib->find(s->clip_name);
    return clip_ != nullptr;
}

GameObject* Animator::target_at(const std::string& path) {
    for (auto& [p, g] : targets_)
        if (p == path) return g;
    GameObject* g = game_object();
    size_t at = 0;
    while (g && at < path.size()) {
        size_t slash = path.find('/', at);
        std::string_view part =
            std::string_view(path).substr(at, slash == std::string::npos ? std::string::npos : slash - at);
        at = slash == std::string::npos ? path.size() : slash + 1;
        GameObject* next = nullptr;
        // Skip children already being destroyed: a character swapped out this frame must not
        // shadow the new one of the same name.
        for (Transform* c : g->transform().children())
            if (c->game_object()->name() == part && !c->game_object()->pending_destroy()) {
                next = c->game_object();
                break;
            }
        g = next;
    }
    targets_.emplace_back(path, g);
    return g;
}

void Animator::bind_tracks() {
    bindings_.clear();
    if (!clip_) return;
    for (const AnimationTrack& t : clip_->tracks) {
        GameObject* g = target_at(t.path);
        if (!g || !t.property) continue;
        PropertyWriter w = t.property->bind(*g);
        if (w) bindings_.push_back({&t, g, std::move(w)});
    }
}

void Animator::apply() {
    float v[4];
    for (auto& b : bindings_) {
        // Destroyed objects stay allocated until the scene is cleared; writing to them would
        // be harmless, skipping them keeps the intent plain.
        if (b.target->pending_destroy()) continue;
        b.track->sample(time_, v);
        b.write(v);
    }
}

void Animator::advance(float dt) {
    if (pending_) {
        // The clip was not available when the state was played (the library arrives after
        // the scene's objects are built): start it now, at its first key.
        if (playing_ && resolve_clip()) {
            pending_ = false;
            bind_tracks();
            apply();
        }
        return;
    }
    if (!playing_ || !clip_) return;
    time_ += dt * speed_;
    const float len = clip_->length;
    if (clip_->loop) {
        time_ = len > 0 ? time_ - std::floor(time_ / len) * len : 0.f;
    } else if (time_ >= len || time_ < 0) {
        time_ = time_ < 0 ? 0.f : len;
        apply();
        playing_ = false;
        return;
    }
    apply();
}

void Animator::on_enable() {
    targets_.clear();
    if (!default_state_.empty() && states_.find(default_state_)) {
        state_ = default_state_;
        start_current();
    } else if (playing_ && !pending_) {
        bind_tracks();
    }
}

void Animator::on_disable() { bindings_.clear(); }

void Animator::reflect() {
    registry()
        .add<Animator>("Animator")
        .field("states", &Animator::states_)
        .field("default_state", &Animator::default_state_)
        .field("speed", &Animator::speed_);
}

}  // namespace eng
