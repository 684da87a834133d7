// Opens a web address in the device's browser.
//
// Only http and https addresses (is_web_address) are opened; anything else is refused and
// reported on standard error, so a value from outside can never make this start another
// program or open a local file. The address is handed to the system as one argument, never
// through a shell.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace eng {

// True when the address was accepted and handed to the opener.
bool open_url(std::string_view url);

// Who actually opens an accepted address. The default is the system browser (SDL_OpenURL).
// Runs without a window (headless, offscreen) and tests install headless_url_opener() or their
// own recorder, so that a test pressing a link never starts a browser. nullptr restores the default.
using UrlOpener = std::function<bool(const std::string& url)>;
void set_url_opener(UrlOpener opener);
UrlOpener system_url_opener();
UrlOpener headless_url_opener();  // notes the address on standard error, opens nothing

}  // namespace eng
