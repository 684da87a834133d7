// The mobile advertising service as the game sees it: named placements of three kinds, a
// banner view that can be shown and hidden, and full-screen placements shown only once loaded.
//
// Handles are plain values: an empty handle (a name the service does not know) makes every
// operation on it do nothing, so callers need not check. All calls, and every callback, happen
// on the main loop.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class AdKind { Banner, Interstitial, Rewarded };

// Targeting of a load request; the game only ever sends the default, empty request.
struct AdRequest {};

struct AdPlacementHandle {
    int id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const AdPlacementHandle&) const = default;
};

struct BannerViewHandle {
    int id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const BannerViewHandle&) const = default;
};

// What a rewarded placement grants once it has been watched to the end (the game decides
// what it means).
struct AdReward {
    std::string type = "reward";
    int amount = 1;
};

struct AdsInitStatus {
    bool ready = false;
    std::string message;
};

class AdsService {
public:
    virtual ~AdsService() = default;

    // Whether the app pauses while a full-screen placement is displayed.
    virtual void set_pause_app_during_fullscreen(bool yes) = 0;
    // Starts the service; on_complete is called once, later, when it has come up.
    virtual void initialize(std::function<void(const AdsInitStatus&)> on_complete) = 0;
    // A placement by name and kind; empty when the service knows no such placement.
    virtual AdPlacementHandle find_placement(std::string_view name, AdKind kind) = 0;
    // Asks a placement to load.
    virtual void load(AdPlacementHandle placement, const AdRequest& request = {}) = 0;
    // The view of a banner placement (empty for other kinds).
    virtual BannerViewHandle banner_view(AdPlacementHandle banner) = 0;
    virtual void show_banner(BannerViewHandle view) = 0;
    virtual void hide_banner(BannerViewHandle view) = 0;
    // Whether a placement has finished loading and can be shown.
    virtual bool is_loaded(AdPlacementHandle placement) const = 0;
    // Shows a full-screen or rewarded placement if it has finished loading; else nothing.
    virtual void show_if_loaded(AdPlacementHandle placement) = 0;
    // Shows a rewarded placement if it has finished loading; on_reward is called once, on the
    // main loop, when the player has watched it to the end (never for an ad cut short or not
    // shown). A service without rewards only shows it.
    virtual void show_rewarded(AdPlacementHandle placement, std::function<void(const AdReward&)> on_reward) {
        show_if_loaded(placement);
    }
};

}  // namespace eng
