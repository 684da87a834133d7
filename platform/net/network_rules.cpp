/*
 * Decides where a request may be sent. checked_address turns down anything but a plain http or
 * https address, then routed_address lets a loopback address through, swaps another for the
 * redirect if one is set, and otherwise consults the guard. An empty result means nothing may be
 * sent. Both settings sit in one process-wide object read without a lock.
 */
#include "platform/net/network_rules.h"

#include <functional>

#include "platform/net/http_get.h"
#include "platform/net/web_address.h"

namespace eng {
namespace {

// Set on the main thread before requests are made.
struct NetworkRules {
    std::string redirect;
    std::function<void(const std::string&)> guard;
};
NetworkRules& network_rules() {
    static NetworkRules r;
    return r;
}

}  // namespace

bool HttpGet::redirect_off_machine(const std::string& local_url) {
    if (!local_url.empty() && !is_loopback_web_address(local_url)) return false;
    network_rules().redirect = local_url;
    return true;
}

void HttpGet::set_off_machine_guard(std::function<void(const std::string& url)> guard) {
    network_rules().guard = std::move(guard);
}

namespace detail {

std::string routed_address(const std::string& url) {
    if (is_loopback_web_address(url)) return url;
    NetworkRules& rules = network_rules();
    const std::string to = rules.redirect.empty() ? url : rules.redirect;
    // A stored redirect is loopback, since redirect_off_machine accepts nothing else but "", so
    // the guard fires only when no redirect is set.
    if (rules.guard && !is_loopback_web_address(to)) {
        rules.guard(to);
        return {};
    }
    return to;
}

std::string checked_address(const std::string& url, std::string& error) {
    if (!is_web_address(url)) {
        error = "not an http or https address";
        return {};
    }
    std::string to = routed_address(url);
    if (to.empty()) error = "an address off this machine, refused: " + url;
    return to;
}

}  // namespace detail
}  // namespace eng
