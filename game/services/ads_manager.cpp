#include "game/services/ads_manager.h"

#include "game/menu/gift.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/services.h"

namespace game {

AdsManager* AdsManager::ads_alter = nullptr;

namespace {

eng::AdsService* ads_service() { return eng::service<eng::AdsService>(); }

}  // namespace

void AdsManager::start() {
    ads_alter = this;
    eng::AdsService* ads = ads_service();
    if (!ads) return;  // no advertising on this platform: every handle stays empty

    ads->set_pause_app_during_fullscreen(true);
    // The callback may come after this scene is gone, so it touches nothing of this component.
    ads->initialize([](const eng::AdsInitStatus&) { eng::log_line("The advertising service has been initialised"); });

    // The full-screen kinds load by themselves once the service is up; only the banner is
    // asked to load here.
    interstitialAd = ads->find_placement("Interstitial Ad", eng::AdKind::Interstitial);
    rewardedAd = ads->find_placement("Rewarded Ad", eng::AdKind::Rewarded);
    bannerAd = ads->find_placement("Banner Ad", eng::AdKind::Banner);
    if (!bannerAd) return;
    ads->load(bannerAd, eng::AdRequest{});
    bannerView = ads->banner_view(bannerAd);
}

void AdsManager::HideBanner() {
    eng::AdsService* ads = ads_service();
    if (!ads || !bannerView) return;
    ads->hide_banner(bannerView);
    eng::log_line("Hide The Banner");
}

void AdsManager::ShowBanner() {
    eng::AdsService* ads = ads_service();
    if (!ads || !bannerView) return;
    ads->show_banner(bannerView);
    eng::log_line("Show The Banner");
}

// Shown only once the service reports it loaded; otherwise nothing, and nothing is retried.
void AdsManager::ShowInterstitialAd() {
    ++interstitial_requests;
    eng::AdsService* ads = ads_service();
    if (ads && interstitialAd && ads->is_loaded(interstitialAd)) ads->show_if_loaded(interstitialAd);
}

// A rewarded ad watched to the end gives the player the next character still locked (see
// game/menu/gift.h). The reward comes later, from the service, and may find another load of
// the scene: it goes through the store and the menu instance of that moment, never this one.
void AdsManager::showRewardedAd() {
    ++rewarded_requests;
    eng::AdsService* ads = ads_service();
    if (ads && rewardedAd && ads->is_loaded(rewardedAd))
        ads->show_rewarded(rewardedAd, [](const eng::AdReward&) { grant_rewarded_gift(); });
}

void AdsManager::reflect() {
    eng::registry()
        .add<AdsManager>("AdsManager")
        .op("ShowInterstitialAd", &AdsManager::ShowInterstitialAd)
        .op("showRewardedAd", &AdsManager::showRewardedAd)
        .op("ShowBanner", &AdsManager::ShowBanner)
        .op("HideBanner", &AdsManager::HideBanner);
}

}  // namespace game
