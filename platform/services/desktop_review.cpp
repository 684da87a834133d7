#include "platform/services/desktop_review.h"

#include <algorithm>
#include <set>
#include <vector>

#include "platform/core/scene.h"
#include "platform/services/service_overlay.h"

namespace eng {

namespace {

constexpr int k_dialog_sort_order = 1002;
constexpr float k_dialog_guard = 0.6f;  // seconds a new dialog ignores its buttons
constexpr Sprite k_star{0x2B50};
constexpr Sprite k_face{0x1F60A};

}  // namespace

// Shared with the clients, which hold it weakly: a client that outlives the service fails
// its operations instead of reaching into freed memory.
struct DesktopReview::Core {
    struct Pending {
        std::shared_ptr<ReviewTask::State> task;
        int frames_left = 1;
        bool is_launch = false;
        ReviewTicket ticket;  // launches: the ticket it was given
    };
    DesktopReviewConfig config;
    std::vector<Pending> pending;
    std::set<int> open_tickets;
    int next_ticket = 1;
    int requests = 0, launches = 0, dialogs = 0;

    Scene* ui_scene = nullptr;
    ServiceOverlay* dialog = nullptr;
    std::shared_ptr<ReviewTask::State> dialog_task;  // completes when the dialog closes
    float dialog_age = 0;                            // seconds the dialog has been open

    // The queue and the returned task share one State, so completing the queued entry is what the
    // caller sees. Counts below 1 become 1: an operation never finishes inside the call that
    // started it.
    ReviewTask queue(int frames, bool is_launch, ReviewTicket ticket = {}) {
        auto s = std::make_shared<ReviewTask::State>();
        pending.push_back({s, std::max(frames, 1), is_launch, ticket});
        return ReviewTask(s);
    }

    // Common end of a dialog; does nothing when none is open. dismiss() clears the overlay's
    // callbacks before destroying it, so on_gone does not fire for a launch completed here.
    void finish_dialog() {
        if (dialog_task) dialog_task->done = true;
        dialog_task.reset();
        if (dialog) dialog->dismiss();
        dialog = nullptr;
    }

    void build_dialog();
};

namespace {

class DesktopReviewClient : public ReviewClient {
public:
    explicit DesktopReviewClient(std::weak_ptr<DesktopReview::Core> core) : core_(std::move(core)) {}

    ReviewTask request_review_flow() override {
        auto c = core_.lock();
        if (!c) return failed();
        ++c->requests;
        return c->queue(c->config.request_frames, false);
    }

    ReviewTask launch_review_flow(ReviewTicket ticket) override {
        auto c = core_.lock();
        if (!c) return failed();
        ++c->launches;
        return c->queue(1, true, ticket);
    }

private:
    static ReviewTask failed() {
        auto s = std::make_shared<ReviewTask::State>();
        s->done = true;
        s->error = ReviewError::NotAvailable;
        return ReviewTask(s);
    }
    std::weak_ptr<DesktopReview::Core> core_;
};

}  // namespace

void DesktopReview::Core::build_dialog() {
    using namespace overlay_ui;
    Scene& s = *ui_scene;
    ServiceOverlay* root = canvas(s, "[review] Dialog", k_dialog_sort_order);
    // A rating or "Not now" ends the flow, but not in the first moments: a tap meant for what
    // was under the dialog must not dismiss it unseen.
    root->on_choice = [this](int) {
        if (dialog_age >= k_dialog_guard) finish_dialog();
    };
    root->on_gone = [this] {
        dialog = nullptr;
        if (dialog_task) dialog_task->done = true;  // the scene went: the flow ended with it
        dialog_task.reset();
    };
    dialog = root;

    GameObject* back = panel(s, root->game_object(), "backdrop", UiPlace::fill(), {0, 0, 0, 0.5f}, 0, true);
    // In the upper half: the game's big buttons (TAP TO PLAY, RETRY, NEXT LEVEL) are in the
    // lower middle, where a player's next tap would land.
    GameObject* card = panel(s, back, "card", UiPlace::at({0.5f, 0.5f}, {0, 190}, {470, 400}), {1, 1, 1, 1}, 30);
    picture(s, card, "face", UiPlace::at({0.5f, 1}, {0, -70}, {90, 90}), k_face);
    label(s, card, "title", UiPlace::at({0.5f, 1}, {0, -150}, {440, 50}), "Enjoying Chainroll?", 40,
          {0.15f, 0.15f, 0.2f, 1});
    label(s, card, "text", UiPlace::at({0.5f, 1}, {0, -205}, {440, 40}), "Tap a star to rate it on the store.", 24,
          {0.35f, 0.35f, 0.4f, 1});
    for (int i = 0; i < 5; ++i)
        button(s, card, "star " + std::to_string(i + 1), UiPlace::at({0.5f, 0}, {(i - 2) * 78.f, 130}, {68, 68}),
               Color::white(), "", 0, *root, "rate", i + 1, k_star);
    button(s, card, "not now", UiPlace::at({0.5f, 0}, {0, 50}, {220, 60}), {0.55f, 0.58f, 0.65f, 1}, "Not now", 28,
           *root, "close");
}

DesktopReview::DesktopReview(DesktopReviewConfig config) : core_(std::make_shared<Core>()) { core_->config = config; }

// Completes everything outstanding, so that a caller polling done() does not wait forever. A
// launch whose dialog is open ends without an error, queued operations end with Internal.
DesktopReview::~DesktopReview() {
    core_->finish_dialog();
    for (auto& p : core_->pending) {
        p.task->done = true;
        p.task->error = ReviewError::Internal;
    }
}

std::unique_ptr<ReviewClient> DesktopReview::create_client() { return std::make_unique<DesktopReviewClient>(core_); }

void DesktopReview::update(float real_dt) {
    Core& c = *core_;
    if (c.dialog) c.dialog_age += real_dt > 0 ? real_dt : 0;
    if (c.dialog && c.config.dialog_auto_close > 0 && c.dialog_age >= c.config.dialog_auto_close) c.finish_dialog();
    // Run what is due; operations queued by this update's completions wait for the next one.
    std::vector<Core::Pending> due;
    for (auto it = c.pending.begin(); it != c.pending.end();) {
        if (--it->frames_left <= 0) {
            due.push_back(std::move(*it));
            it = c.pending.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : due) {
        ReviewTask::State& t = *p.task;
        if (!p.is_launch) {
            t.error = c.config.request_error;
            if (t.error == ReviewError::None) {
                t.ticket = {c.next_ticket++};
                c.open_tickets.insert(t.ticket.id);
            }
            t.done = true;
            continue;
        }
        // A ticket is good for one launch.
        const bool valid = c.open_tickets.erase(p.ticket.id) > 0;
        if (!valid) {
            t.error = ReviewError::InvalidRequest;
            t.done = true;
        } else if (c.ui_scene && !c.dialog) {
            ++c.dialogs;
            c.dialog_task = p.task;
            c.dialog_age = 0;
            c.build_dialog();
        } else {
            t.done = true;  // nowhere to ask, or already asking: the store shows nothing
        }
    }
}

// The open dialog belongs to the old scene, so it is closed, and its launch completed, before the
// switch. Passing the current scene again leaves it open.
void DesktopReview::set_ui_scene(Scene* scene) {
    if (scene == core_->ui_scene) return;
    core_->finish_dialog();
    core_->ui_scene = scene;
}

DesktopReviewConfig& DesktopReview::config() { return core_->config; }
bool DesktopReview::dialog_showing() const { return core_->dialog != nullptr; }
GameObject* DesktopReview::dialog() const { return core_->dialog ? core_->dialog->game_object() : nullptr; }
void DesktopReview::close_dialog() { core_->finish_dialog(); }
int DesktopReview::requests() const { return core_->requests; }
int DesktopReview::launches() const { return core_->launches; }
int DesktopReview::dialogs_shown() const { return core_->dialogs; }

}  // namespace eng
