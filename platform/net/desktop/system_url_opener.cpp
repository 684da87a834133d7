#include <SDL.h>

#include "platform/core/log.h"
#include "platform/net/open_url.h"

namespace eng {

// The desktop's browser, through SDL (the address is one argument, never a shell's).
UrlOpener system_url_opener() {
    return [](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) == 0) return true;
        log_error(std::string("open_url: the browser could not be started: ") + SDL_GetError());
        return false;
    };
}

}  // namespace eng
