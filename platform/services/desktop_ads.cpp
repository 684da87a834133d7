/*
 * Serves house ads by moving each placement through Idle, Loading and Loaded; showing a
 * full-screen one uses it up, and closing it starts the next load. The calls from the game mostly
 * change state, while update() runs whatever takes time: the start-up delay, load timers, the
 * countdown, the reward and automatic closing. sync_overlays() then compares that state with the
 * overlays that exist and builds or drops them to match. One full-screen ad can show at a time,
 * tracked by showing_. update() needs real seconds, because game time may be stopped under an ad.
 */
#include "platform/services/desktop_ads.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/services/service_overlay.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"

namespace eng {

namespace {

// Over the game's own canvases; the full-screen ad over the banner.
constexpr int k_banner_sort_order = 1000;
constexpr int k_fullscreen_sort_order = 1001;
constexpr float k_reference_width = 540;

constexpr Sprite k_trophy{0x1F3C6};
constexpr Sprite k_gift{0x1F381};
constexpr Sprite k_red_ball{0x1F534};
constexpr Sprite k_yellow_ball{0x1F7E1};

// A font size at which text of this many characters fits the width (DejaVu Sans Bold
// advances about 0.56 em a character on average).
float fitting_font_size(const std::string& text, float width, float largest) {
    // At least one character is assumed, so an empty text does not divide by zero. size() counts
    // bytes, so text with multi-byte characters comes out smaller than it needs to be.
    const float chars = std::max<float>(static_cast<float>(text.size()), 1.f);
    // The default banner text has 37 characters; at a width of 395.5 that gives 395.5 / 20.72,
    // about 19.
    return std::clamp(width / (0.56f * chars), 10.f, largest);
}

}  // namespace

// Placements are added only here. The vector never grows later, so pointers from get() stay good
// and a handle's id keeps meaning the same entry.
DesktopAds::DesktopAds(AdsConfig config) : config_(std::move(config)) {
    for (auto& c : config_.placements) placements_.push_back(Placement{c});
}

DesktopAds::~DesktopAds() {
    // Closing first gives the game its time scale back and releases the pause hook. It also syncs
    // the overlays, which may build a banner, so the drops come after it.
    if (showing_) close_now();
    drop_overlay(fullscreen_ui_);
    drop_overlay(banner_ui_);
}

// Ids are the index plus one, which leaves 0 for the empty handle. An id outside 1 to size() gives
// nullptr, and the callers take that as nothing to do.
DesktopAds::Placement* DesktopAds::get(AdPlacementHandle h) {
    return h.id >= 1 && h.id <= static_cast<int>(placements_.size()) ? &placements_[h.id - 1] : nullptr;
}
const DesktopAds::Placement* DesktopAds::get(AdPlacementHandle h) const {
    return h.id >= 1 && h.id <= static_cast<int>(placements_.size()) ? &placements_[h.id - 1] : nullptr;
}

// A repeated call adds its callback but does not restart the delay. An empty callback still starts
// the service.
void DesktopAds::initialize(std::function<void(const AdsInitStatus&)> on_complete) {
    if (on_complete) init_callbacks_.push_back(std::move(on_complete));
    if (init_requested_) return;  // already up or coming up: the callback runs at the next update
    init_requested_ = true;
    init_timer_ = config_.init_delay;
}

AdPlacementHandle DesktopAds::find_placement(std::string_view name, AdKind kind) {
    for (size_t i = 0; i < placements_.size(); ++i)
        if (placements_[i].cfg.name == name && placements_[i].cfg.kind == kind) return {static_cast<int>(i) + 1};
    return {};
}

void DesktopAds::load(AdPlacementHandle h, const AdRequest&) {
    Placement* p = get(h);
    if (!p) return;
    // Counts requests made, including those ignored below because the placement is already loading
    // or loaded.
    ++p->load_requests;
    if (p->cfg.kind == AdKind::Banner) {
        // A banner reloads in place: what is on screen stays until the new one arrives.
        p->visibility_set = false;
        p->load_pending = true;
        p->timer = p->cfg.load_delay;
        if (p->state == LoadState::Idle) p->state = LoadState::Loading;
        return;
    }
    // A request while loading or loaded changes nothing, so asking repeatedly does not push the
    // timer back. For a banner, each request restarts it.
    if (p->state == LoadState::Idle) start_loading(*p);
}

BannerViewHandle DesktopAds::banner_view(AdPlacementHandle h) {
    const Placement* p = get(h);
    return p && p->cfg.kind == AdKind::Banner ? BannerViewHandle{h.id} : BannerViewHandle{};
}

void DesktopAds::show_banner(BannerViewHandle v) {
    Placement* p = get(AdPlacementHandle{v.id});
    if (!p || p->cfg.kind != AdKind::Banner) return;
    // May come before the banner has loaded: the choice is kept, and visibility_set stops
    // finish_loading() from replacing it with visible_on_load.
    p->visible = p->visibility_set = true;
    sync_overlays();
}

void DesktopAds::hide_banner(BannerViewHandle v) {
    Placement* p = get(AdPlacementHandle{v.id});
    if (!p || p->cfg.kind != AdKind::Banner) return;
    p->visible = false;
    p->visibility_set = true;
    sync_overlays();
}

bool DesktopAds::is_loaded(AdPlacementHandle h) const {
    const Placement* p = get(h);
    return p && p->state == LoadState::Loaded;
}

void DesktopAds::show_if_loaded(AdPlacementHandle h) {
    Placement* p = get(h);
    if (!p || p->cfg.kind == AdKind::Banner || p->state != LoadState::Loaded || showing_) return;
    p->state = LoadState::Idle;  // a shown ad is used up
    ++p->shows;
    showing_ = h;
    countdown_ = p->cfg.countdown;
    closable_for_ = 0;
    if (pause_during_fullscreen_) {
        // Saved so that a game running at 0.5, say, returns to 0.5 and not to 1. paused_game_
        // records that this showing stopped the time, so close_now() undoes it even if the pause
        // option is changed meanwhile.
        saved_time_scale_ = time().time_scale();
        time().set_time_scale(0);
        paused_game_ = true;
        if (pause_hook_) pause_hook_(true);
    }
    sync_overlays();
}

void DesktopAds::show_rewarded(AdPlacementHandle h, std::function<void(const AdReward&)> on_reward) {
    const Placement* p = get(h);
    if (!p || p->cfg.kind != AdKind::Rewarded) return;
    const bool was_showing = bool(showing_);
    show_if_loaded(h);
    // show_if_loaded() does not report success, so it is read from showing_. Without was_showing,
    // a second call for the ad already on screen would replace the callback of the first.
    if (!was_showing && showing_ == h) on_reward_ = std::move(on_reward);
}

bool DesktopAds::close_fullscreen() {
    if (!can_close()) return false;
    close_now();
    return true;
}

void DesktopAds::close_now() {
    // Looked up before showing_ is cleared, since the placement is needed below to start its next
    // load.
    Placement* p = get(showing_);
    showing_ = {};
    countdown_ = 0;
    on_reward_ = nullptr;  // closed before its end (the scene went): nothing is granted
    if (paused_game_) {
        time().set_time_scale(saved_time_scale_);
        paused_game_ = false;
        if (pause_hook_) pause_hook_(false);
    }
    // As a real service does, it fetches the next one by itself.
    if (p && init_requested_) start_loading(*p);
    sync_overlays();
}

void DesktopAds::start_loading(Placement& p) {
    p.state = LoadState::Loading;
    p.load_pending = true;
    p.timer = p.cfg.load_delay;
}

void DesktopAds::finish_loading(Placement& p) {
    p.load_pending = false;
    p.state = LoadState::Loaded;
    // A show or hide call made since the last load request wins over the configured default.
    if (p.cfg.kind == AdKind::Banner && !p.visibility_set) p.visible = p.cfg.visible_on_load;
}

void DesktopAds::update(float real_dt) {
    // A negative, infinite or NaN step counts as no time, so it cannot run a timer backwards or
    // spoil it for good.
    const float dt = std::isfinite(real_dt) ? std::max(real_dt, 0.f) : 0.f;

    if (init_requested_ && !initialized_) {
        init_timer_ -= dt;
        if (init_timer_ <= 0) {
            initialized_ = true;
            // A placement requested before start-up is already Loading and keeps its timer. The
            // loop further down takes this same dt off the load timers: with steps of 0.5, an
            // init_delay of 0.5 and a load_delay of 1.5, loading ends at the third update.
            for (auto& p : placements_)
                if (p.cfg.kind != AdKind::Banner && p.state == LoadState::Idle && get(showing_) != &p) start_loading(p);
        }
    }
    if (initialized_ && !init_callbacks_.empty()) {
        // The list is emptied before any callback runs. One that calls initialize() again is
        // queued for the next update and does not alter the list being walked.
        auto callbacks = std::move(init_callbacks_);
        init_callbacks_.clear();
        const AdsInitStatus status{true, "desktop house ads ready"};
        for (auto& cb : callbacks) cb(status);
    }

    // Nothing loads before the service is up, as on a phone.
    if (initialized_)
        for (auto& p : placements_) {
            if (!p.load_pending) continue;
            p.timer -= dt;
            if (p.timer <= 0) finish_loading(p);
        }

    if (showing_) {
        // Tested before the countdown moves, so the step that ends it adds nothing. With steps of
        // 0.5 and a linger of 1, the ad closes two updates after the countdown ends; with no
        // linger, in the same update.
        if (countdown_ <= 0) closable_for_ += dt;
        countdown_ = std::max(countdown_ - dt, 0.f);
        // Watched to the end: the reward is the game's now, before it can be closed.
        if (countdown_ <= 0 && on_reward_) {
            // Moved out and cleared before the call: later updates at zero cannot grant again, and
            // a callback that closes the ad does not destroy itself while running.
            auto grant = std::move(on_reward_);
            on_reward_ = nullptr;
            ++rewards_granted_;
            grant(AdReward{});
        }
        if (countdown_ <= 0 && auto_close_ && closable_for_ >= auto_close_linger_) close_now();
    }
    sync_overlays();
}

void DesktopAds::set_ui_scene(Scene* scene) {
    if (scene == ui_scene_) return;
    // Only the overlays go. The showing ad, its countdown and banner visibility are kept, and the
    // sync below rebuilds from them in the new scene.
    drop_overlay(fullscreen_ui_);
    drop_overlay(banner_ui_);
    ui_scene_ = scene;
    sync_overlays();
}

bool DesktopAds::banner_visible(BannerViewHandle v) const {
    const Placement* p = get(AdPlacementHandle{v.id});
    return p && p->cfg.kind == AdKind::Banner && p->state == LoadState::Loaded && p->visible;
}

int DesktopAds::load_requests(AdPlacementHandle h) const {
    const Placement* p = get(h);
    return p ? p->load_requests : 0;
}

int DesktopAds::show_count(AdPlacementHandle h) const {
    const Placement* p = get(h);
    return p ? p->shows : 0;
}

GameObject* DesktopAds::fullscreen_overlay() const { return fullscreen_ui_ ? fullscreen_ui_->game_object() : nullptr; }
GameObject* DesktopAds::banner_overlay() const { return banner_ui_ ? banner_ui_->game_object() : nullptr; }

void DesktopAds::drop_overlay(ServiceOverlay*& overlay) {
    if (overlay) overlay->dismiss();
    overlay = nullptr;
    // These two belong to the full-screen overlay, so they are kept when only the banner is
    // dropped.
    if (!fullscreen_ui_) countdown_text_ = nullptr, close_control_ = nullptr;
}

void DesktopAds::sync_overlays() {
    if (!ui_scene_) return;

    if (showing_ && !fullscreen_ui_) build_fullscreen(*get(showing_));
    if (!showing_ && fullscreen_ui_) drop_overlay(fullscreen_ui_);
    if (fullscreen_ui_) update_countdown_text();

    const Placement* banner = nullptr;
    // If several banners qualify, a new strip is built for the first in configuration order.
    for (auto& p : placements_)
        if (p.cfg.kind == AdKind::Banner && p.state == LoadState::Loaded && p.visible) {
            banner = &p;
            break;
        }
    if (banner && !banner_ui_) build_banner(*banner);
    if (!banner && banner_ui_) drop_overlay(banner_ui_);
}

void DesktopAds::update_countdown_text() {
    const bool rewarded = get(showing_) && get(showing_)->cfg.kind == AdKind::Rewarded;
    if (countdown_text_) {
        // Rounded up, so 4.2 reads as 5 and 0.1 as 1. Zero appears only when the countdown is
        // over, the same moment can_close() turns true.
        const int secs = static_cast<int>(std::ceil(countdown_));
        if (secs > 0)
            countdown_text_->set_text((rewarded ? "Reward in " : "You can close in ") + std::to_string(secs));
        else
            countdown_text_->set_text(rewarded ? "Reward earned!" : "Tap X to close");
    }
    // Touches the control only when its state changes, not every frame.
    if (close_control_ && can_close() != close_control_shown_) {
        close_control_shown_ = can_close();
        close_control_->set_active(close_control_shown_);
    }
}

void DesktopAds::build_fullscreen(const Placement& p) {
    using namespace overlay_ui;
    Scene& s = *ui_scene_;
    const HouseAdConfig& h = config_.house_ad;
    const bool rewarded = p.cfg.kind == AdKind::Rewarded;

    ServiceOverlay* root = canvas(s, "[ads] " + p.cfg.name, k_fullscreen_sort_order);
    // Goes through close_fullscreen(), so a choice made before the countdown ends is refused.
    root->on_choice = [this](int) { close_fullscreen(); };
    // Clears only the overlay pointers. showing_ stays set, so the countdown goes on and the next
    // sync_overlays() builds the ad again.
    root->on_gone = [this] {
        fullscreen_ui_ = nullptr;
        countdown_text_ = nullptr;
        close_control_ = nullptr;
    };
    fullscreen_ui_ = root;
    GameObject* r = root->game_object();

    // The backdrop takes every touch: nothing reaches the game while the ad shows.
    GameObject* back = panel(s, r, "backdrop", UiPlace::fill(), {0, 0, 0, 0.75f}, 0, true);
    GameObject* card = panel(s, back, "card", UiPlace::fill(28), h.background, 36);
    panel(s, card, "glow", UiPlace::at({0.5f, 0.62f}, {0, 0}, {380, 380}), {1, 1, 1, 0.14f}, 190);
    picture(s, card, "picture", UiPlace::at({0.5f, 0.62f}, {0, 0}, {250, 250}), rewarded ? k_gift : k_trophy);
    picture(s, card, "ball left", UiPlace::at({0.18f, 0.84f}, {0, 0}, {70, 70}), k_red_ball);
    picture(s, card, "ball right", UiPlace::at({0.82f, 0.40f}, {0, 0}, {56, 56}), k_yellow_ball);
    label(s, card, "title", UiPlace::at({0.5f, 0.36f}, {0, 0}, {460, 90}), h.title, 64, Color::white(), 4);
    label(s, card, "text", UiPlace::at({0.5f, 0.25f}, {0, 0}, {460, 120}), wrap(h.text, 24), 30, Color::white(), 2);
    GameObject* cta = panel(s, card, "play now", UiPlace::at({0.5f, 0.1f}, {0, 0}, {300, 84}), h.accent, 42);
    label(s, cta, "play now text", UiPlace::fill(), rewarded ? "WATCH & WIN" : "PLAY NOW", 36, Color::white(), 3);
    label(s, card, "ad tag", UiPlace::at({0, 1}, {52, -36}, {80, 40}), "Ad", 26, {1, 1, 1, 0.8f});
    // Left of the close control, so that the longest line ("You can close in 5") clears it
    // and the "Ad" tag.
    countdown_text_ =
        label(s, card, "countdown", UiPlace::at({1, 1}, {-230, -36}, {300, 44}), "", 24, {1, 1, 1, 0.9f}, 2);
    UiButton* close =
        button(s, card, "close", UiPlace::at({1, 1}, {-48, -48}, {64, 64}), {0, 0, 0, 0.55f}, "X", 34, *root, "close");
    close_control_ = close->game_object();
    // The flag must agree with the control's real state, as update_countdown_text() acts only on a
    // difference. With a countdown of 0 the call below reveals the control at once.
    close_control_shown_ = false;
    close_control_->set_active(false);
    update_countdown_text();
}

void DesktopAds::build_banner(const Placement& p) {
    using namespace overlay_ui;
    Scene& s = *ui_scene_;
    const HouseAdConfig& h = config_.house_ad;
    ServiceOverlay* root = canvas(s, "[ads] " + p.cfg.name, k_banner_sort_order);
    root->on_gone = [this] { banner_ui_ = nullptr; };
    banner_ui_ = root;
    // A strip along the bottom edge; taps on it do not reach the game.
    GameObject* strip =
        panel(s, root->game_object(), "strip", UiPlace{{0, 0}, {1, 0}, {0, p.cfg.height * 0.5f}, {0, p.cfg.height}},
              h.background, 0, true);
    panel(s, strip, "edge", UiPlace{{0, 1}, {1, 1}, {0, -2}, {0, 4}}, h.accent);
    const float h_px = p.cfg.height;
    picture(s, strip, "icon", UiPlace::at({0, 0.5f}, {h_px * 0.55f, 0}, {h_px * 0.6f, h_px * 0.6f}), k_red_ball);
    // The text sits between the icon and the "Ad" tag, sized to fit there.
    const float left = h_px * 1.05f, right = 50;
    // At the default height of 90, left is 94.5, which leaves 540 - 94.5 - 50 = 395.5 for the
    // text.
    const float width = k_reference_width - left - right;
    // Narrowed by both margins and shifted by half their difference, because they are unequal: at
    // height 90, 144.5 narrower and 22.25 to the right.
    label(s, strip, "text", UiPlace{{0, 0}, {1, 1}, {(left - right) * 0.5f, 0}, {-(left + right), 0}}, h.banner_text,
          fitting_font_size(h.banner_text, width, h_px * 0.34f), Color::white(), 2);
    label(s, strip, "ad tag", UiPlace::at({1, 1}, {-24, -14}, {40, 24}), "Ad", 18, {1, 1, 1, 0.8f});
}

}  // namespace eng
