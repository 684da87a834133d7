// Checks that a string is a plain web address (http or https) before anything acts on it.
// Addresses can come from scene data or other outside input; a check here keeps them from
// ever selecting another kind of handler (file:, javascript:, a local program, ...).
#pragma once
#include <string_view>

namespace eng {

// True for "http://host[:port][/path][?query][#fragment]" and the same with https: the scheme
// in any letter case, a host of letters, digits, dots and dashes (or a bracketed IPv6
// address), no user name, only printable URL characters, at most k_max_web_address_length.
bool is_web_address(std::string_view url);

inline constexpr size_t k_max_web_address_length = 2048;

// True for a web address whose host is this machine's loopback: "localhost", 127.x.y.z or [::1].
bool is_loopback_web_address(std::string_view url);

}  // namespace eng
