// A windowed start needs a display. With none, SDL falls back to a video driver that shows
// nothing (offscreen or dummy) and the game would run unseen: the start refuses that, unless
// the driver was asked for by name (SDL_VIDEODRIVER), as tests and screenshot runs do.
#pragma once
#include <string>

namespace eng {

// Call after the window is open. False with the reason when it cannot be seen.
bool window_is_visible(std::string& why);

}  // namespace eng
