// The review service on the desktop: the request completes on a later frame with a ticket
// (or with the configured error, for tests), and launching with the ticket shows a small
// dialog asking for a star rating that the player closes; the launch completes when it is
// closed. The answer goes nowhere, as with the store's own dialog.
//
// The application calls update() once a frame and gives it the scene to draw in; with no
// scene (headless) no dialog is built and a launch completes on the next update.
#pragma once
#include <memory>

#include "platform/services/review_service.h"

namespace eng {

class Scene;
class GameObject;

struct DesktopReviewConfig {
    ReviewError request_error = ReviewError::None;  // anything else: every request fails with it
    int request_frames = 1;                         // updates until a request completes (at least 1)
    float dialog_auto_close = 0;  // > 0: the dialog closes itself after this many seconds (no one to close it)
};

class DesktopReview : public ReviewService {
public:
    explicit DesktopReview(DesktopReviewConfig config = {});
    ~DesktopReview() override;
    DesktopReview(const DesktopReview&) = delete;
    DesktopReview& operator=(const DesktopReview&) = delete;

    std::unique_ptr<ReviewClient> create_client() override;

    void update(float real_dt);
    void set_ui_scene(Scene* scene);
    DesktopReviewConfig& config();

    // State, for tests and the autoplay player.
    bool dialog_showing() const;
    GameObject* dialog() const;
    void close_dialog();  // as if the player pressed "Not now"
    int requests() const;
    int launches() const;
    int dialogs_shown() const;

    struct Core;

private:
    std::shared_ptr<Core> core_;
};

}  // namespace eng
