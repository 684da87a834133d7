/*
 * Binds field names to members; color_ is inherited, so its pointer is cast to a UiImage member
 * pointer to match the component type.
 */
#include "platform/ui/ui_image.h"

#include "platform/core/reflect.h"

namespace eng {

void UiImage::reflect() {
    registry()
        .add<UiImage>("UiImage")
        .field("sprite", &UiImage::sprite)
        .field("color", static_cast<Color UiImage::*>(&UiImage::color_))
        .field("fill_amount", &UiImage::fill_amount)
        .field("corner_radius", &UiImage::corner_radius)
        .field("preserve_aspect", &UiImage::preserve_aspect);
}

}  // namespace eng
