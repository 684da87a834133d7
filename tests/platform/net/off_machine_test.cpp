// Keeping requests on this machine: what counts as the loopback, the redirect that tests and
// scripted runs use, and the guard that refuses (and reports) anything else.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "local_http_server.h"
#include "platform/net/http_get.h"
#include "platform/net/web_address.h"
#include "tests/support/net_guard/net_guard.h"

using namespace eng;

namespace {

// Polls for at least 5 s, sleeping 1 ms between looks, and reports whether the request finished.
bool finish(HttpGet& r) {
    for (int i = 0; i < 5000 && !r.done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return r.done();
}

// Puts a recording guard in place of the one the test program normally runs with. Guard and
// redirect are static settings of HttpGet, so they outlast a test and have to be put back after
// each.
struct OffMachine : ::testing::Test {
    std::vector<std::string> refused;
    void SetUp() override {
        // The guard captures this fixture, so it must be replaced before the fixture is destroyed,
        // which TearDown does.
        HttpGet::set_off_machine_guard([this](const std::string& url) { refused.push_back(url); });
    }
    void TearDown() override {
        // An empty address switches the redirect off, so the next test starts without one.
        HttpGet::redirect_off_machine("");
        test::install_network_guard();
    }
};

}  // namespace

// The whole 127.x.x.x range counts, as do localhost in any case and [::1]. The second list holds
// near misses: names that merely begin like a local one, a part above 255, too few or too many
// parts, and a local address placed before an @, where the real host is what follows. A local host
// under a scheme other than http or https is refused too.
TEST(LoopbackAddress, OnlyThisMachineCounts) {
    for (const char* yes : {"http://127.0.0.1/", "http://127.0.0.1:9/", "https://127.1.2.3:8443/x?y#z",
                            "http://localhost:80/", "http://LOCALHOST/", "http://[::1]:8080/", "http://[::1]"})
        EXPECT_TRUE(is_loopback_web_address(yes)) << yes;
    for (const char* no : {"https://www.gstatic.com/generate_204", "http://127.0.0.1.example.com/",
                           "http://localhost.example/", "http://128.0.0.1/", "http://127.0.0/", "http://127.0.0.1.5/",
                           "http://127.0.0.256/", "http://1270.0.0.1/", "http://127.0.0.1@example.com/",
                           "http://[::2]/", "http://[::1].example/", "http://0x7f.0.0.1/", "file:///etc/passwd",
                           "ftp://127.0.0.1/", ""})
        EXPECT_FALSE(is_loopback_web_address(no)) << no;
}

TEST_F(OffMachine, ARequestOffTheMachineIsRefusedAndReportedWithoutATransfer) {
    HttpGet r("https://www.gstatic.com/generate_204");
    ASSERT_TRUE(finish(r));
    EXPECT_FALSE(r.succeeded());
    EXPECT_EQ(r.status_code(), 0);
    // The guard must be told exactly once, with the full address as it was asked for.
    EXPECT_EQ(refused, (std::vector<std::string>{"https://www.gstatic.com/generate_204"}));
    EXPECT_EQ(HttpGet::workers_running(), 0);
}

TEST_F(OffMachine, TheRedirectSendsOffMachineRequestsToTheLocalAddressAndLeavesLocalOnesAlone) {
    LocalHttpServer server;
    ASSERT_TRUE(HttpGet::redirect_off_machine(server.url("/ok")));
    HttpGet away("https://www.gstatic.com/generate_204");
    ASSERT_TRUE(finish(away));
    EXPECT_TRUE(away.succeeded()) << away.error();
    EXPECT_EQ(away.body(), "hello");
    // A local address is asked as it stands.
    HttpGet local(server.url("/missing"));
    ASSERT_TRUE(finish(local));
    // The 404 shows that this request was not redirected, since the redirect leads to /ok and its
    // 200.
    EXPECT_EQ(local.status_code(), 404);
    EXPECT_EQ(server.requests(), 2);
    // A redirected request no longer leaves the machine, so the guard has nothing to report.
    EXPECT_TRUE(refused.empty());
}

TEST_F(OffMachine, OnlyALoopbackAddressIsTakenAsTheRedirect) {
    EXPECT_FALSE(HttpGet::redirect_off_machine("https://example.com/"));
    EXPECT_FALSE(HttpGet::redirect_off_machine("http://127.0.0.1.example.com/"));
    EXPECT_TRUE(HttpGet::redirect_off_machine("http://127.0.0.1:9/"));
    // The refused ones left the good one in place: a request off the machine meets the closed port.
    HttpGet r("https://www.gstatic.com/generate_204");
    ASSERT_TRUE(finish(r));
    EXPECT_FALSE(r.succeeded());
    // Had a refused address cleared the redirect, this request would have gone to the guard and
    // been recorded here.
    EXPECT_TRUE(refused.empty());
}
