#include "game/register_game.h"
#include "game/services/ads_manager.h"
#include "platform/core/reflect.h"

namespace game {
void register_services_components() {
    eng::registry()
        .add<AdsManager>("AdsManager")
        .op("ShowInterstitialAd", &AdsManager::ShowInterstitialAd)
        .op("showRewardedAd", &AdsManager::showRewardedAd)
        .op("ShowBanner", &AdsManager::ShowBanner)
        .op("HideBanner", &AdsManager::HideBanner);
}
}  // namespace game
