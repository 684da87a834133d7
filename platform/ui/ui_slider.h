// A horizontal slider (the progress meter). The fill child's rectangle is stretched from the
// left edge to the value's fraction (its anchor_max.x); a fill child without a UiRect but with
// a UiImage gets the fraction as its fill_amount instead. When interactable, dragging a touch
// that began on it moves the value.
//
// Scene fields: "min" (0), "max" (1), "value" (clamped), "fill" (the fill object; a child path
// like "./Fill"), "interactable" (default false).
#pragma once
#include "platform/core/component.h"

namespace eng {

class UiSlider : public Component {
public:
    float min_value() const { return min_; }
    float max_value() const { return max_; }
    void set_range(float min, float max);
    float value() const { return value_; }
    // Clamps to [min, max] (NaN counts as min) and updates the fill at once.
    void set_value(float v);
    // 0..1 along the range (0 when the range is empty).
    float normalized_value() const;

    GameObject* fill = nullptr;
    bool interactable = false;

    void awake() override;
    static void reflect();

private:
    void update_fill();
    float min_ = 0, max_ = 1, value_ = 0;
};

}  // namespace eng
