/*
 * Checks an address, then passes it to the installed opener, or to the system one when none is
 * set. The opener is process-wide and kept without a lock.
 */
#include "platform/net/open_url.h"

#include "platform/core/log.h"
#include "platform/net/web_address.h"

namespace eng {

namespace {

UrlOpener& opener() {
    static UrlOpener o;
    return o;
}

}  // namespace

UrlOpener headless_url_opener() {
    return [](const std::string& url) {
        log_error("open_url: " + url + " (no window: not opened)");
        return true;
    };
}

void set_url_opener(UrlOpener o) { opener() = std::move(o); }

bool open_url(std::string_view url) {
    if (!is_web_address(url)) {
        log_error("open_url: refused an address that is not a plain http or https address");
        return false;
    }
    // Openers take a std::string, and a string_view need not end in a null.
    const std::string u(url);
    if (opener()) return opener()(u);
    return system_url_opener()(u);
}

}  // namespace eng
