#include <string>
#include <vector>

#include "game/register_game.h"
#include "game/services/ads_manager.h"
#include "game/services/r_manager.h"
#include "platform/scene_file/scene_contract.h"

namespace game {

namespace {

// `ads_alter` must name the one advertising manager, and a second review prompt would count
// every load twice.
void exactly_one_carrier(const eng::SceneDesc& d, std::vector<std::string>& errors, const std::string& type) {
    std::vector<std::string> carriers;
    d.for_each_object([&](const eng::ObjectDesc& o) {
        if (o.component(type)) carriers.push_back(o.file + ": '" + o.name + "'");
    });
    if (carriers.size() == 1) return;
    std::string msg = "the scene needs exactly one object with " + type + ", found " + std::to_string(carriers.size());
    for (auto& c : carriers) msg += (&c == &carriers.front() ? ": " : ", ") + c;
    errors.push_back(msg);
}

}  // namespace

void register_services_components() {
    // Neither component has fields that the scene sets; the ad operations are bound to
    // screen controls by name.
    AdsManager::reflect();
    rManager::reflect();

    // The placements "Banner Ad", "Interstitial Ad" and "Rewarded Ad" are the advertising
    // service's configuration (scene/ads.json), not scene objects; a missing one only means
    // that ad is not shown.
    eng::scene_contract().rule([](const eng::SceneDesc& d, std::vector<std::string>& errors) {
        exactly_one_carrier(d, errors, "AdsManager");
        exactly_one_carrier(d, errors, "rManager");
    });
}

}  // namespace game
