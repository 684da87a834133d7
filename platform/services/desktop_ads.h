// The advertising service on the desktop, where no mobile ad network exists: it serves house
// ads for the game itself from the placements of an AdsConfig (scene/ads.json).
//
// It behaves as a real service does toward the game: initialisation completes later,
// full-screen and rewarded placements load by themselves after their delay (and again after
// each showing), the banner loads when asked. Showing a full-screen placement covers the
// screen with a house ad and a countdown; its close control appears when the countdown ends,
// and a rewarded one grants its reward at that moment.
// With the pause option set the game's time stands still while it shows.
//
// The application calls update() once a frame (real seconds) and gives it the scene to draw
// its overlays in; with no scene (headless) nothing is built and the logic runs the same.
#pragma once
#include <functional>
#include <vector>

#include "platform/services/ads_config.h"
#include "platform/services/ads_service.h"

namespace eng {

class Scene;
class ServiceOverlay;
class UiText;
class GameObject;

class DesktopAds : public AdsService {
public:
    explicit DesktopAds(AdsConfig config = {});
    ~DesktopAds() override;
    DesktopAds(const DesktopAds&) = delete;
    DesktopAds& operator=(const DesktopAds&) = delete;

    // AdsService.
    void set_pause_app_during_fullscreen(bool yes) override { pause_during_fullscreen_ = yes; }
    void initialize(std::function<void(const AdsInitStatus&)> on_complete) override;
    AdPlacementHandle find_placement(std::string_view name, AdKind kind) override;
    void load(AdPlacementHandle placement, const AdRequest& request = {}) override;
    BannerViewHandle banner_view(AdPlacementHandle banner) override;
    void show_banner(BannerViewHandle view) override;
    void hide_banner(BannerViewHandle view) override;
    bool is_loaded(AdPlacementHandle placement) const override;
    void show_if_loaded(AdPlacementHandle placement) override;
    void show_rewarded(AdPlacementHandle placement, std::function<void(const AdReward&)> on_reward) override;

    // Once a frame: timers, callbacks, countdown, overlays.
    void update(float real_dt);
    // Where overlays are built; nullptr: nowhere (headless). Overlays already built stay
    // with the scene they were built in.
    void set_ui_scene(Scene* scene);
    // A full-screen ad closes by itself when its countdown ends (headless and autoplay runs,
    // where nobody presses the close control), or `linger` seconds later, so that the pictures
    // of an offscreen run show the close control.
    void set_auto_close(bool on, float linger = 0) {
        auto_close_ = on;
        auto_close_linger_ = linger > 0 ? linger : 0;
    }
    // Whoever else must pause with the game while a full-screen ad shows (sound, for one).
    void set_pause_hook(std::function<void(bool paused)> hook) { pause_hook_ = std::move(hook); }

    // State, for the application, the autoplay player and tests.
    bool initialized() const { return initialized_; }
    bool pause_during_fullscreen() const { return pause_during_fullscreen_; }
    // A full-screen ad is showing and the game is paused under it.
    bool pausing_game() const { return paused_game_; }
    AdPlacementHandle showing() const { return showing_; }
    float countdown_left() const { return countdown_; }
    bool can_close() const { return bool(showing_) && countdown_ <= 0; }
    // Closes the full-screen ad if its close control is available; false otherwise.
    bool close_fullscreen();
    bool banner_visible(BannerViewHandle view) const;  // loaded and shown
    int load_requests(AdPlacementHandle placement) const;
    int show_count(AdPlacementHandle placement) const;
    int rewards_granted() const { return rewards_granted_; }
    const AdsConfig& config() const { return config_; }
    // The overlay roots currently built (nullptr when none), for tests.
    GameObject* fullscreen_overlay() const;
    GameObject* banner_overlay() const;

private:
    enum class LoadState { Idle, Loading, Loaded };
    struct Placement {
        AdPlacementConfig cfg;
        LoadState state = LoadState::Idle;
        float timer = 0;
        bool load_pending = false;  // a load request whose delay is running
        int load_requests = 0;
        int shows = 0;
        bool visible = false;         // banners: shown (drawn once loaded)
        bool visibility_set = false;  // banners: show/hide called since the last load request
    };

    Placement* get(AdPlacementHandle h);
    const Placement* get(AdPlacementHandle h) const;
    void start_loading(Placement& p);
    void finish_loading(Placement& p);
    void close_now();
    void sync_overlays();
    void build_fullscreen(const Placement& p);
    void build_banner(const Placement& p);
    void drop_overlay(ServiceOverlay*& overlay);
    void update_countdown_text();

    AdsConfig config_;
    std::vector<Placement> placements_;
    bool pause_during_fullscreen_ = false;
    bool init_requested_ = false;
    bool initialized_ = false;
    float init_timer_ = 0;
    std::vector<std::function<void(const AdsInitStatus&)>> init_callbacks_;

    AdPlacementHandle showing_;
    float countdown_ = 0;
    bool paused_game_ = false;
    float saved_time_scale_ = 1;
    bool auto_close_ = false;
    float auto_close_linger_ = 0;
    float closable_for_ = 0;  // how long the close control has been available
    std::function<void(bool)> pause_hook_;
    std::function<void(const AdReward&)> on_reward_;  // of the rewarded ad showing now
    int rewards_granted_ = 0;

    Scene* ui_scene_ = nullptr;
    ServiceOverlay* fullscreen_ui_ = nullptr;
    UiText* countdown_text_ = nullptr;
    GameObject* close_control_ = nullptr;
    bool close_control_shown_ = false;
    ServiceOverlay* banner_ui_ = nullptr;
};

}  // namespace eng
