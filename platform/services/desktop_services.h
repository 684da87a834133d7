// The desktop stand-ins for the store services, as the application wires them:
//
//   services.open(ads_config_path_beside(scene_path), headless ? nullptr : &scene, auto_close);
//   services.provide();                  // AdsService, ReviewService and Vibrator for the game
//   ... every frame, after the UI has taken its touches:  services.update(real_dt);
//   services.withdraw();                 // before the services go
#pragma once
#include <memory>
#include <string>

#include "platform/haptics/vibrator.h"
#include "platform/services/desktop_ads.h"
#include "platform/services/desktop_review.h"

namespace eng {

// scene/Game.json -> scene/ads.json
std::string ads_config_path_beside(const std::string& scene_path);

class DesktopServices {
public:
    // Reads the ad placements (a missing or broken file is reported on standard error and
    // leaves the service with no placements: the game then shows no ads). ui_scene: where
    // overlays are drawn, nullptr for none (headless: vibration is then only recorded, no
    // device is looked for). auto_close: full-screen ads close themselves when their
    // countdown ends (headless and autoplay runs).
    void open(const std::string& ads_config_path, Scene* ui_scene, bool auto_close, DesktopReviewConfig review = {});
    void provide();
    void withdraw();
    void update(float real_dt);

    DesktopAds& ads() { return *ads_; }
    DesktopReview& review() { return *review_; }
    Vibrator& vibrator() { return *vibrator_; }

private:
    std::unique_ptr<DesktopAds> ads_ = std::make_unique<DesktopAds>();
    std::unique_ptr<DesktopReview> review_ = std::make_unique<DesktopReview>();
    std::unique_ptr<Vibrator> vibrator_ = std::make_unique<RecordingVibrator>();
};

}  // namespace eng
