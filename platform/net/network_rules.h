// Where the game's requests may go, on every platform: tests and scripted runs send requests
// for addresses off this machine to a loopback address instead, or have them refused loudly
// (HttpGet::redirect_off_machine, HttpGet::set_off_machine_guard).
#pragma once
#include <string>

namespace eng::detail {

// The address a request for `url` really goes to; empty when the off-machine guard refused it
// (the guard has been told, and nothing may be sent).
std::string routed_address(const std::string& url);

// What a request for `url` may be sent to: an http or https address, routed as above. Empty
// with `error` set when it may not be sent at all.
std::string checked_address(const std::string& url, std::string& error);

}  // namespace eng::detail
