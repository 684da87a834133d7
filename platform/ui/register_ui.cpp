/*
 * Runs the reflect() of the UI components, which is what lets scene files name them and their
 * fields; a new component type needs its own line here.
 */
#include "platform/ui/register_ui.h"

#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_properties.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"

namespace eng {

void register_ui_components() {
    Canvas::reflect();
    UiRect::reflect();
    UiText::reflect();
    UiImage::reflect();
    UiGroup::reflect();
    UiSlider::reflect();
    UiButton::reflect();
    register_ui_properties();
}

}  // namespace eng
