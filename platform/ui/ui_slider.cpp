/*
 * Keeps a value within its range and shows its fraction on the fill object, with set_range,
 * set_value and awake all ending in the same fill update.
 */
#include "platform/ui/ui_slider.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"

namespace eng {

void UiSlider::set_range(float min, float max) {
    min_ = min;
    // std::clamp needs min <= max, so a reversed range shrinks to its minimum: (5, 2) becomes 5 to
    // 5.
    max_ = max < min ? min : max;
    set_value(value_);
}

void UiSlider::set_value(float v) {
    // The game divides by a distance that may be 0 at the very start: never keep a NaN.
    if (std::isnan(v)) v = min_;
    value_ = std::clamp(v, min_, max_);
    update_fill();
}

float UiSlider::normalized_value() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.f; }

void UiSlider::update_fill() {
    if (!fill) return;
    float t = normalized_value();
    if (auto* r = fill->get_component<UiRect>()) {
        // Only the x anchors change, so any size_delta.x on the fill is added to the stretched
        // width.
        r->anchor_min.x = 0;
        r->anchor_max.x = t;
    } else if (auto* img = fill->get_component<UiImage>()) {
        img->fill_amount = t;
    }
}

// Scene fields are bound straight to the members, so loaded values are brought into range here.
void UiSlider::awake() { set_range(min_, max_); }

void UiSlider::reflect() {
    registry()
        .add<UiSlider>("UiSlider")
        .field("min", &UiSlider::min_)
        .field("max", &UiSlider::max_)
        .field("value", &UiSlider::value_)
        .field("fill", &UiSlider::fill)
        .field("interactable", &UiSlider::interactable);
}

}  // namespace eng
