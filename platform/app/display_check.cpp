/*
 * Tells an unseen fallback from a deliberate choice by comparing SDL's current video driver with
 * the one the environment requests.
 */
#include "platform/app/display_check.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace eng {

bool window_is_visible(std::string& why) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)) return true;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // Case is ignored, so DUMMY matches dummy; an unset variable falls through to the refusal.
    if (asked && SDL_strcasecmp(asked, driver) == 0) return true;
    why = std::string("no display to show a window on (SDL found only its '") + driver +
          "' video driver; DISPLAY and WAYLAND_DISPLAY name none): run on a desktop, or use --offscreen or "
          "--headless";
    return false;
}

}  // namespace eng
