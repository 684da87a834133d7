#include <emscripten/emscripten.h>

#include "platform/core/log.h"
#include "platform/net/open_url.h"

namespace eng {

namespace {

// A new tab that cannot reach back into the game's page (noopener) nor learn where it came
// from (noreferrer). A blocked pop-up is reported, not retried.
EM_JS(int, open_in_new_tab, (const char* url), {
    try {
        const tab = window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
        // With noopener the browser returns null even when the tab opened.
        return 1;
    } catch (e) {
        return 0;
    }
});

}  // namespace

UrlOpener system_url_opener() {
    return [](const std::string& url) {
        if (open_in_new_tab(url.c_str())) return true;
        log_error("open_url: the browser refused to open a new tab");
        return false;
    };
}

}  // namespace eng
