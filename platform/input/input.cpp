/*
 * Keeps the list of touches and steps their phases from frame to frame. Events edit the list
 * directly, while begin_frame drops the touches that ended, ages the others and then starts the
 * queued taps. A release that arrives in the same frame as its press waits in pending_release_, so
 * readers can see both Began and Ended.
 */
#include "platform/input/input.h"

#include <algorithm>

#include "platform/core/run_state.h"

namespace eng {

Input& input() {
    static Input& i = run_state().part<Input>();
    return i;
}

std::vector<Touch> Input::steering_touches() const {
    std::vector<Touch> r;
    for (auto& t : touches_)
        if (!t.consumed_by_ui) r.push_back(t);
    return r;
}

bool Input::any_touch_began() const {
    for (auto& t : touches_)
        if (t.phase == TouchPhase::Began && !t.consumed_by_ui) return true;
    return false;
}

void Input::begin_frame() {
    // Erased before the releases below are applied, so a touch they end stays listed until the
    // next call.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
                   touches_.end());
    for (auto& t : touches_)
        if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) t.phase = TouchPhase::Stationary;
    for (int id : pending_release_)
        for (auto& t : touches_)
            if (t.id == id) t.phase = TouchPhase::Ended;
    pending_release_.clear();
    auto taps = std::move(pending_taps_);
    pending_taps_.clear();
    // Must follow the clearing of pending_release_, since tap_now queues its own release there: a
    // tap queued in frame 1 is Began in 2 and Ended in 3.
    for (Vec2 p : taps) tap_now(p);
}

void Input::touch_down(int id, Vec2 pos) {
    for (auto& t : touches_)
        if (t.id == id) {
            t.position = pos;
            t.phase = TouchPhase::Began;
            t.consumed_by_ui = false;
            return;
        }
    touches_.push_back({id, pos, TouchPhase::Began, false});
}

void Input::touch_move(int id, Vec2 pos) {
    for (auto& t : touches_)
        if (t.id == id) {
            t.position = pos;
            // A press that also moves in its first frame must stay Began, or any_touch_began would
            // miss it.
            if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
        }
}

void Input::touch_up(int id, Vec2 pos) {
    for (auto& t : touches_)
        if (t.id == id) {
            t.position = pos;
            // A touch that began this frame keeps Began for this frame and ends next frame.
            if (t.phase == TouchPhase::Began)
                pending_release_.push_back(id);
            else
                t.phase = TouchPhase::Ended;
        }
}

void Input::tap(Vec2 pos) { pending_taps_.push_back(pos); }

void Input::tap_now(Vec2 pos) {
    int id = next_synthetic_id_++;
    touch_down(id, pos);
    pending_release_.push_back(id);
}

}  // namespace eng
