// The screen UI's per-frame work: touches against controls, then drawing.
//
// update() runs once per frame after input is gathered and before any game update. For each
// touch that began this frame it finds the top-most UI target under it (canvases by
// sort_order, then later siblings over earlier ones, children over parents). Targets are
// controls (buttons, interactable sliders) and groups that block input, in the subtree of
// groups that block input. A touch that hits a target is marked consumed_by_ui for its whole
// life, so it never steers. A button is pressed when a touch that began on it ends over it
// while it still accepts input (press on release; held buttons shrink slightly meanwhile).
// A tap from Input::tap (down, then up next frame) therefore presses on the frame after it.
#pragma once
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/ui_geometry.h"
#include "platform/ui/ui_group.h"

namespace eng {

class Scene;
class Input;
class GameObject;
class UiButton;
class UiSlider;
class UiPainter;
class Canvas2D;

// What a point hits.
struct UiHit {
    GameObject* object = nullptr;  // the target hit, nullptr: nothing (the touch is the game's)
    UiButton* button = nullptr;    // set when the target is a button
    UiSlider* slider = nullptr;    // set when the target is an interactable slider
    bool pressable = false;        // the control accepts input now
    explicit operator bool() const { return object != nullptr; }
};

class UiSystem {
public:
    void update(Scene& scene, Input& input);
    // Draws every active canvas of the scene, in tree order.
    void draw(const Scene& scene, UiPainter& painter) const;
    // The same through the renderer's batcher (the render system's UI hook).
    void draw(const Scene& scene, Canvas2D& canvas) const;

    // The top-most target at a reference view point.
    UiHit hit_test(const Scene& scene, Vec2 point) const;

    // Presses the top-most button bound to op that accepts input; false if there is none
    // (used by --press OP@T and tests).
    bool press_bound(Scene& scene, std::string_view op);
    // The top-most button bound to op, accepting input or not (nullptr if none).
    UiButton* find_bound(const Scene& scene, std::string_view op) const;

    // Forgets held touches (the engine calls it when a scene is loaded).
    void reset() { held_.clear(); }

    // Called for every button pressed (by a touch or press_bound), just before it runs its
    // calls: the game's press feedback (a click sound) hangs here.
    std::function<void(UiButton&)> on_press;

private:
    void pressed(UiButton& b);
    struct Held {
        UiButton* button = nullptr;
        UiSlider* slider = nullptr;
    };
    std::unordered_map<int, Held> held_;  // touch id -> control it began on
};

}  // namespace eng
