/*
 * Checks the ad settings both as shipped on disk and as text written in the tests. A good parse
 * yields a config that tests true; a bad one yields an empty result and puts the reason in the
 * error string the caller passed in. The defaults and the refusals hand text straight to the
 * parser, and the broken texts form a table run through one parameterised test.
 */
#include "platform/services/ads_config.h"

#include <gtest/gtest.h>

#include "platform/services/desktop_services.h"

using namespace eng;

TEST(AdsConfig, TheShippedFileOffersTheThreePlacementsTheGameLooksUp) {
    std::string error;
    auto c = read_ads_config(ads_config_path_beside(CHAINROLL_SOURCE_DIR "/scene/Game.json"), error);
    ASSERT_TRUE(c) << error;
    ASSERT_EQ(c->placements.size(), 3u);
    const std::pair<const char*, AdKind> expected[] = {
        {"Banner Ad", AdKind::Banner}, {"Interstitial Ad", AdKind::Interstitial}, {"Rewarded Ad", AdKind::Rewarded}};
    // With the size fixed at three and three distinct names found, the file holds just these, in
    // whatever order.
    for (auto& [name, kind] : expected) {
        auto it = std::find_if(c->placements.begin(), c->placements.end(), [&](auto& p) { return p.name == name; });
        ASSERT_NE(it, c->placements.end()) << name;
        EXPECT_EQ(it->kind, kind) << name;
        EXPECT_GT(it->load_delay, 0.f) << name;
    }
}

TEST(AdsConfig, DefaultsFillWhatIsLeftOut) {
    std::string error;
    auto c = parse_ads_config(R"({"placements": [{"name": "X", "kind": "rewarded"}]})", error);
    ASSERT_TRUE(c) << error;
    EXPECT_FLOAT_EQ(c->init_delay, 0.5f);
    EXPECT_FLOAT_EQ(c->placements[0].load_delay, 1.f);
    EXPECT_FLOAT_EQ(c->placements[0].countdown, 5.f);
    EXPECT_FALSE(c->house_ad.title.empty());
    // An empty object is a valid config with no placements, and a comment inside it is accepted.
    auto empty = parse_ads_config("{ /* nothing */ }", error);
    ASSERT_TRUE(empty) << error;
    EXPECT_TRUE(empty->placements.empty());
}

struct BadConfig {
    const char* text;
    const char* says;  // part of the error
};

class AdsConfigErrors : public ::testing::TestWithParam<BadConfig> {};

TEST_P(AdsConfigErrors, ABrokenFileIsRefusedWithAReason) {
    std::string error;
    EXPECT_FALSE(parse_ads_config(GetParam().text, error));
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
}

// The first text is valid JSON but not an object, the last is cut off and fails in the parser, and
// those between break one rule each. An init_delay of 1e9 shows there is an upper bound, as the
// load_delay of -1 shows a lower one.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdsConfigErrors,
    ::testing::Values(
        BadConfig{"[1, 2]", "object"}, BadConfig{"{\"placements\": 3}", "list"},
        BadConfig{"{\"placements\": [{\"kind\": \"banner\"}]}", "name"},
        BadConfig{"{\"placements\": [{\"name\": \"A\", \"kind\": \"banner\"}, "
                  "{\"name\": \"A\", \"kind\": \"rewarded\"}]}",
                  "twice"},
        BadConfig{"{\"placements\": [{\"name\": \"A\", \"kind\": \"popup\"}]}", "kind"},
        BadConfig{"{\"placements\": [{\"name\": \"A\", \"kind\": \"banner\", \"load_delay\": -1}]}", "load_delay"},
        BadConfig{"{\"placements\": [{\"name\": \"A\", \"kind\": \"banner\", \"height\": \"big\"}]}", "height"},
        BadConfig{"{\"init_delay\": 1e9}", "init_delay"},
        BadConfig{"{\"house_ad\": {\"background\": \"blue\"}}", "house_ad"}, BadConfig{"{\"placements\": [", "parse"}));

TEST(AdsConfig, AnUnreadableFileIsNamedInTheError) {
    std::string error;
    EXPECT_FALSE(read_ads_config("/no/such/dir/ads.json", error));
    EXPECT_NE(error.find("/no/such/dir/ads.json"), std::string::npos);
}
