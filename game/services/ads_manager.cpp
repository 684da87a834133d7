#include "game/services/ads_manager.h"

#include "platform/core/log.h"

namespace game {

AdsManager* AdsManager::ads_alter = nullptr;

void AdsManager::start() { ads_alter = this; }

// No full-screen placement is ever loaded here, so nothing is shown; the request is counted.
void AdsManager::ShowInterstitialAd() { ++interstitial_requests; }
void AdsManager::showRewardedAd() { ++rewarded_requests; }
void AdsManager::ShowBanner() { eng::log_line("Show The Banner"); }
void AdsManager::HideBanner() { eng::log_line("Hide The Banner"); }

}  // namespace game
