// The desktop advertising stand-in's placements, read from scene/ads.json (beside the scene):
//
//   {
//     "init_delay": 0.5,                     // seconds until initialisation completes
//     "placements": [
//       {"name": "Banner Ad", "kind": "banner", "load_delay": 1.5,
//        "visible_on_load": true, "height": 90},
//       {"name": "Interstitial Ad", "kind": "interstitial", "load_delay": 3, "countdown": 5},
//       {"name": "Rewarded Ad", "kind": "rewarded", "load_delay": 6, "countdown": 10}
//     ],
//     "house_ad": {"title": "...", "text": "...", "banner_text": "...",
//                  "background": "#rrggbb", "accent": "#rrggbb"}
//   }
//
// Comments are allowed. Full-screen and rewarded placements load by themselves load_delay
// seconds after initialisation and again after each showing; a banner loads when asked.
// countdown is how long a full-screen ad runs before its close control appears.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/services/ads_service.h"

namespace eng {

struct AdPlacementConfig {
    std::string name;
    AdKind kind = AdKind::Interstitial;
    float load_delay = 1.f;
    float countdown = 5.f;        // full-screen kinds
    bool visible_on_load = true;  // banners
    float height = 90.f;          // banners, reference pixels
};

struct HouseAdConfig {
    std::string title = "Chainroll";
    std::string text = "Roll, collect, and grow the longest chain!";
    std::string banner_text = "Chainroll: new characters every level";
    Color background{0.16f, 0.45f, 0.95f, 1};
    Color accent{1.f, 0.8f, 0.1f, 1};
};

struct AdsConfig {
    float init_delay = 0.5f;
    std::vector<AdPlacementConfig> placements;
    HouseAdConfig house_ad;
};

// Parses the text of an ads file; on a problem, nullopt and an error naming it.
std::optional<AdsConfig> parse_ads_config(const std::string& text, std::string& error);
// Reads a file; the error names the file.
std::optional<AdsConfig> read_ads_config(const std::string& path, std::string& error);

}  // namespace eng
