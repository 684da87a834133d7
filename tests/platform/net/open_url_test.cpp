/*
 * Checks which addresses is_web_address accepts and that open_url applies such a check before it
 * calls the installed opener. A table covers the address rules by themselves. The other tests
 * install an opener that records what reaches it, so a refusal shows as an empty list.
 */
#include "platform/net/open_url.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/net/web_address.h"

using namespace eng;

namespace {

// Each parameter is an address and whether it must be accepted.
class WebAddress : public ::testing::TestWithParam<std::pair<std::string, bool>> {};

// Records what would be opened; never starts a browser.
struct RecordingOpener : ::testing::Test {
    // Addresses in the order the opener received them.
    std::vector<std::string> opened;
    void SetUp() override {
        // The opener is set for the whole process and captures this fixture, so TearDown must
        // replace it before the fixture goes away.
        set_url_opener([this](const std::string& u) {
            opened.push_back(u);
            return true;
        });
    }
    void TearDown() override { set_url_opener(headless_url_opener()); }
};

}  // namespace

TEST_P(WebAddress, OnlyPlainHttpAndHttpsAddressesPass) {
    EXPECT_EQ(is_web_address(GetParam().first), GetParam().second) << GetParam().first;
}

// The accepted rows show that the scheme may be in capitals and that a port, a bracketed IPv6
// host, a query and a fragment are allowed. A space must be written as %20, as a raw one is
// refused anywhere. Quotes, backticks, backslashes and line breaks are refused because they could
// change meaning in a shell or in another address parser. A name before an @ is refused since it
// hides the real host, here evil.example. Port 99999 is above the limit of 65535, and the last row
// fails by its length alone.
INSTANTIATE_TEST_SUITE_P(Table, WebAddress,
                         ::testing::Values(std::pair<std::string, bool>{"https://example.com", true},
                                           std::pair<std::string, bool>{"http://example.com/path?q=1&r=2#frag", true},
                                           std::pair<std::string, bool>{"HTTPS://Example.COM:8443/a", true},
                                           std::pair<std::string, bool>{"http://[::1]:8080/", true},
                                           std::pair<std::string, bool>{"https://art.example/page%20two", true},
                                           std::pair<std::string, bool>{"", false},
                                           std::pair<std::string, bool>{"file:///etc/passwd", false},
                                           std::pair<std::string, bool>{"javascript:alert(1)", false},
                                           std::pair<std::string, bool>{"ftp://example.com/", false},
                                           std::pair<std::string, bool>{"mailto:someone@example.com", false},
                                           std::pair<std::string, bool>{"//example.com", false},
                                           std::pair<std::string, bool>{"http://", false},
                                           std::pair<std::string, bool>{" https://example.com", false},
                                           std::pair<std::string, bool>{"https://exa mple.com", false},
                                           std::pair<std::string, bool>{"https://example.com/\"; rm -rf ~", false},
                                           std::pair<std::string, bool>{"https://example.com/`id`", false},
                                           std::pair<std::string, bool>{"https://example.com/\n", false},
                                           std::pair<std::string, bool>{"https://example.com\\@evil.example", false},
                                           std::pair<std::string, bool>{"http://known.example@evil.example/", false},
                                           std::pair<std::string, bool>{"https://example.com:99999/", false},
                                           std::pair<std::string, bool>{"https://example.com:/", false},
                                           std::pair<std::string, bool>{"https://-bad.example/", false},
                                           std::pair<std::string, bool>{"https://example.com/" + std::string(3000, 'a'),
                                                                        false}));

TEST_F(RecordingOpener, AcceptedAddressesReachTheOpenerUnchanged) {
    EXPECT_TRUE(open_url("https://emoji.example/artwork?ref=game"));
    EXPECT_TRUE(open_url("http://example.com"));
    // Comparing the whole list checks the order and the exact text, and that each address was
    // opened just once.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://emoji.example/artwork?ref=game", "http://example.com"}));
}

TEST_F(RecordingOpener, RefusedAddressesNeverReachTheOpener) {
    for (const char* bad : {"file:///home", "xdg-open; ls", "javascript:void(0)", "https://a b", ""})
        EXPECT_FALSE(open_url(bad)) << bad;
    // The recording opener returns true, so a false above must come from the check made before it,
    // and the empty list confirms that.
    EXPECT_TRUE(opened.empty());
}

TEST_F(RecordingOpener, TheOpenersAnswerIsPassedOn) {
    // Replaces the recorder for this test. The address is one the table accepts, so the false can
    // come only from the opener.
    set_url_opener([](const std::string&) { return false; });
    EXPECT_FALSE(open_url("https://example.com"));
}
