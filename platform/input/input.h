// Touches and their phases for the current frame. Mouse button 1 and Space are touches on
// the desktop. A touch that began this frame has phase Began for this frame only.
#pragma once
#include <vector>

#include "platform/core/math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int id = 0;
    Vec2 position{0, 0};  // screen pixels of the 540x960 reference view, origin bottom-left
    TouchPhase phase = TouchPhase::Began;
    bool consumed_by_ui = false;  // pressed a screen control: not a steering tap
};

class Input {
public:
    // Current touches, UI-consumed ones included (see steering_touches()).
    const std::vector<Touch>& touches() const { return touches_; }
    int touch_count() const { return static_cast<int>(touches_.size()); }
    // Touches that did not land on a screen control accepting input.
    std::vector<Touch> steering_touches() const;
    bool any_touch_began() const;  // a steering touch began this frame

    // Engine side, once per frame before anything reads it.
    void begin_frame();  // drops ended touches, turns Began into Stationary
    void touch_down(int id, Vec2 pos);
    void touch_move(int id, Vec2 pos);
    void touch_up(int id, Vec2 pos);
    // A tap: down at the next frame's begin_frame, up the frame after (tests, autoplay).
    void tap(Vec2 pos = {270, 480});
    // A tap that begins in the current frame (after begin_frame: --tap at its game time).
    void tap_now(Vec2 pos = {270, 480});
    std::vector<Touch>& mutable_touches() { return touches_; }
    void clear() {
        touches_.clear();
        pending_release_.clear();
        pending_taps_.clear();
    }

private:
    std::vector<Touch> touches_;
    std::vector<int> pending_release_;
    std::vector<Vec2> pending_taps_;
    int next_synthetic_id_ = 1000;
};

Input& input();

}  // namespace eng
