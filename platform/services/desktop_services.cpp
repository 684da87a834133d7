/*
 * Builds the ad, review and vibration services, publishes them through the service registry and
 * ticks the first two. Default instances exist from construction, but open() replaces them, so it
 * has to run before provide(), which hands out raw pointers that withdraw() must clear while the
 * objects still live.
 */
#include "platform/services/desktop_services.h"

#include <filesystem>

#include "platform/core/log.h"
#include "platform/core/services.h"
#include "platform/haptics/device_vibrator.h"
#include "platform/services/service_overlay.h"

namespace eng {

std::string ads_config_path_beside(const std::string& scene_path) {
    // A bare "Game.json" has an empty parent path and gives "ads.json".
    return (std::filesystem::path(scene_path).parent_path() / "ads.json").string();
}

void DesktopServices::open(const std::string& ads_config_path, Scene* ui_scene, bool auto_close,
                           DesktopReviewConfig review) {
    std::string error;
    auto config = read_ads_config(ads_config_path, error);
    if (!config) log_error("ads: " + error + "; no advertisements will be shown");
    // A failed read falls back to an empty config, so ads_ is never null here.
    ads_ = std::make_unique<DesktopAds>(config.value_or(AdsConfig{}));
    ads_->set_ui_scene(ui_scene);
    ads_->set_auto_close(auto_close);
    review_ = std::make_unique<DesktopReview>(review);
    review_->set_ui_scene(ui_scene);
    if (ui_scene)
        vibrator_ = make_device_vibrator();
    else
        vibrator_ = std::make_unique<RecordingVibrator>();
}

void DesktopServices::provide() {
    provide_service<AdsService>(ads_.get());
    provide_service<ReviewService>(review_.get());
    provide_service<Vibrator>(vibrator_.get());
}

void DesktopServices::withdraw() {
    provide_service<AdsService>(nullptr);
    provide_service<ReviewService>(nullptr);
    provide_service<Vibrator>(nullptr);
}

void DesktopServices::update(float real_dt) {
    ads_->update(real_dt);
    review_->update(real_dt);
}

}  // namespace eng
