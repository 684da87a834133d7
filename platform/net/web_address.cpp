/*
 * Decides by text alone, with no name lookup, whether a string is a web address and whether its
 * host is loopback. is_web_address checks length, scheme and characters before it cuts out the
 * authority, splits off a port and checks the host. is_loopback_web_address runs that check first
 * and relies on it when it cuts the string up again.
 */
#include "platform/net/web_address.h"

#include <cctype>
#include <string>

namespace eng {

namespace {

// Only s is lowered, so the prefix must be given in lower case.
bool starts_with_nocase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// Characters a URL may carry as they stand (RFC 3986 unreserved, reserved and '%').
bool url_char(unsigned char c) {
    if (std::isalnum(c)) return true;
    return std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(static_cast<char>(c)) != std::string_view::npos;
}

bool valid_host(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    if (host.front() == '[') {  // IPv6 literal
        if (host.size() < 3 || host.back() != ']') return false;
        for (char c : host.substr(1, host.size() - 2))
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
        return true;
    }
    if (host.front() == '-' || host.front() == '.') return false;
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') return false;
    return true;
}

}  // namespace

bool is_web_address(std::string_view url) {
    if (url.size() > k_max_web_address_length) return false;
    size_t rest = 0;
    if (starts_with_nocase(url, "http://"))
        rest = 7;
    else if (starts_with_nocase(url, "https://"))
        rest = 8;
    else
        return false;
    for (char c : url)
        if (!url_char(static_cast<unsigned char>(c))) return false;

    std::string_view authority = url.substr(rest);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) return false;  // "https://known.site@elsewhere"
    std::string_view host = authority;
    // The last colon starts a port unless the authority ends in ']': "[::1]" has no port, while
    // "[::1]:80" splits into "[::1]" and "80".
    if (size_t colon = authority.rfind(':'); colon != std::string_view::npos && authority.back() != ']') {
        std::string_view port = authority.substr(colon + 1);
        host = authority.substr(0, colon);
        if (port.empty() || port.size() > 5) return false;
        for (char c : port)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        // At most five digits get here, so stoi cannot throw or overflow; "65536" is refused.
        if (std::stoi(std::string(port)) > 65535) return false;
    }
    return valid_host(host);
}

bool is_loopback_web_address(std::string_view url) {
    if (!is_web_address(url)) return false;
    // is_web_address has matched the scheme, so "://" is present.
    std::string_view authority = url.substr(url.find("://") + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    std::string host(authority);
    if (host.starts_with('[')) return host.substr(0, host.find(']') + 1) == "[::1]";
    host = host.substr(0, host.find(':'));
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (host == "localhost") return true;
    // A dotted quad 127.a.b.c, each part a decimal number up to 255.
    int parts = 0;
    size_t i = 0;
    while (i <= host.size()) {
        size_t end = host.find('.', i);
        if (end == std::string::npos) end = host.size();
        const std::string part = host.substr(i, end - i);
        if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos) return false;
        if (std::stoi(part) > 255 || (parts == 0 && part != "127")) return false;
        ++parts;
        i = end + 1;
    }
    return parts == 4;
}

}  // namespace eng
