// Shared by the elements that draw: a colour tinted by every enclosing group's alpha.
#pragma once
#include "platform/core/component.h"

namespace eng {

class UiGraphic : public Component {
public:
    const Color& color() const { return color_; }
    void set_color(const Color& c) { color_ = c; }
    float alpha() const { return color_.a; }
    void set_alpha(float a) { color_.a = a; }

protected:
    Color color_ = Color::white();
};

}  // namespace eng
