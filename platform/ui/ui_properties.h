// The UI's animated properties: what an animation clip may drive on a UiRect, UiGroup, UiImage
// or UiText ("anchored_position", "group.alpha", "image.color", "text.alpha", ...).
#pragma once

namespace eng {

void register_ui_properties();

}  // namespace eng
