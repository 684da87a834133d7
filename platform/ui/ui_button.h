// A screen control that calls component operations by name when pressed.
//
// Scene fields: "interactable" (true), "press_scale" (0.94: scale while held),
//   "on_click": [{ "target": "Menu", "op": "StartGame" },
//                { "target": "Menu", "op": "Select_Character", "arg": 3 }]
// Each call runs the named operation (through the component registry) on every component of
// the target object that has it; "arg" is passed to operations taking a number or a string.
// The button's hit area is its rectangle (UiRect, or its parent's when it has none).
#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace eng {

struct ButtonCall {
    GameObject* target = nullptr;
    std::string op;
    OpArg arg;
};

template <>
struct FieldCodec<ButtonCall> {
    static void read(const Json& j, BindContext& ctx, ButtonCall& out);
};

class UiButton : public Component {
public:
    bool interactable = true;
    float press_scale = 0.94f;
    std::vector<ButtonCall> on_click;

    // Runs every on_click call now, whatever the button's state (the caller decides; the UI
    // system only presses buttons that accept input). Returns how many operations ran; a call
    // whose target has no such operation is logged.
    int press();
    // Whether a touch could press it now: active, enabled, interactable, and every enclosing
    // group interactable and blocking input.
    bool accepts_input() const;
    bool bound_to(std::string_view op) const;

    // Press feedback, set by the UI system while a touch that began on it is held over it.
    bool held() const { return held_; }
    void set_held(bool h) { held_ = h; }
    // The extra scale the layout applies to this element (press_scale while held, else 1).
    float feedback_scale() const { return held_ ? press_scale : 1.f; }

    void on_disable() override { held_ = false; }
    static void reflect();

private:
    bool held_ = false;
};

}  // namespace eng
