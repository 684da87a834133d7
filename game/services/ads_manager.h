// The advertising manager, in its least form: it registers `ads_alter` before its first frame
// and records what the game asks of it, so the level-end pacing can be played and tested
// before the advertising service is wired in.
#pragma once
#include "platform/core/component.h"

namespace game {

class AdsManager : public eng::Component {
public:
    static AdsManager* ads_alter;

    void start() override;

    void ShowInterstitialAd();
    void showRewardedAd();
    void ShowBanner();
    void HideBanner();

    // Requests seen by this instance.
    int interstitial_requests = 0;
    int rewarded_requests = 0;
};

}  // namespace game
