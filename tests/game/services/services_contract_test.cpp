// The scene must hold exactly one advertising manager and one review prompt.
#include <gtest/gtest.h>

#include <string>

#include "game/register_game.h"
#include "platform/scene_file/scene_contract.h"
#include "platform/scene_file/scene_desc.h"

namespace services_test {
namespace {

// The problems the services' rule finds (other folders' rules also fail on so small a scene).
std::vector<std::string> services_problems(const std::string& objects) {
    game::register_game_components();
    const eng::SceneDesc d = eng::parse_scene_desc("{\"objects\": [" + objects + "]}", "fixture.json", ".");
    std::vector<std::string> mine;
    for (auto& p : eng::scene_contract().check(d))
        if (p.find("AdsManager") != std::string::npos || p.find("rManager") != std::string::npos) mine.push_back(p);
    return mine;
}

TEST(ServicesContract, OneOfEachPassesAndMissingOrDoubledOnesAreNamed) {
    const std::string ads = R"({"name": "AdsManager", "components": [{"type": "AdsManager"}]})";
    const std::string ads2 = R"({"name": "Ads2", "components": [{"type": "AdsManager"}]})";
    const std::string review = R"({"name": "rManager", "components": [{"type": "rManager"}]})";

    EXPECT_TRUE(services_problems(ads + "," + review).empty());

    auto doubled = services_problems(ads + "," + ads2 + "," + review);
    ASSERT_EQ(doubled.size(), 1u);
    EXPECT_NE(doubled[0].find("found 2"), std::string::npos) << doubled[0];
    EXPECT_NE(doubled[0].find("'Ads2'"), std::string::npos) << doubled[0];

    auto missing = services_problems(ads);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_NE(missing[0].find("rManager, found 0"), std::string::npos) << missing[0];
}

}  // namespace
}  // namespace services_test
