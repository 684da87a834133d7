// Registers the screen UI components with their scene fields, and the UI properties that
// animation tracks can drive: "anchored_position" (and .x/.y), "size_delta" (and .x/.y),
// "group.alpha", "image.color", "image.alpha", "image.fill", "text.color", "text.alpha".
// Called once, from register_engine_components.
#pragma once

namespace eng {

void register_ui_components();

}  // namespace eng
