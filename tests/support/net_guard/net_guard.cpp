// Linked into every test program: no test sends anything past this machine. A request for an
// address off it fails the running test loudly and is never sent; the game executables the
// tests start are pointed at a closed local port (CHAINROLL_NET_REDIRECT), set here, before any
// thread exists, for runs outside ctest as well.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/net_guard/net_guard.h"

#include "platform/net/http_get.h"

namespace test {

void install_network_guard() {
    eng::HttpGet::set_off_machine_guard([](const std::string& url) {
        std::fprintf(stderr, "NETWORK GUARD: a test asked for %s, off this machine; nothing was sent\n",
                     url.c_str());
        ADD_FAILURE() << "a request for " << url
                      << " would have left this machine: point it at a local server or a closed local port";
    });
}

}  // namespace test

namespace {

const bool g_installed = [] {
    setenv("CHAINROLL_NET_REDIRECT", "http://127.0.0.1:9/", 0);
    test::install_network_guard();
    return true;
}();

}  // namespace
