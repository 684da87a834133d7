// The one component that talks to the advertising service: it brings the service up before
// its first frame, looks up the game's three placements by name, loads the banner, and offers
// the four operations that the gameplay code and the scene's controls call.
//
// Every scene load makes a new instance, which overwrites `ads_alter`. A placement the service
// does not know leaves its handle empty, and every operation on an empty handle does nothing.
#pragma once
#include "platform/core/component.h"
#include "platform/services/ads_service.h"

namespace game {

class AdsManager : public eng::Component {
public:
    static void reflect();  // its fields and operations, for the scene file
    // The instance the other components use; set before this component's first frame and
    // never cleared (it is stale between a reload and the new instance's start).
    static AdsManager* ads_alter;

    void start() override;

    void HideBanner();
    void ShowBanner();
    void ShowInterstitialAd();
    void showRewardedAd();

    // Handles, filled before the first frame.
    eng::AdPlacementHandle bannerAd;
    eng::BannerViewHandle bannerView;
    eng::AdPlacementHandle interstitialAd;
    eng::AdPlacementHandle rewardedAd;

    // Calls received by this instance, loaded or not (the level-end pacing is tested on them).
    int interstitial_requests = 0;
    int rewarded_requests = 0;
};

}  // namespace game
