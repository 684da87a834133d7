// The review prompt: counts its own starts in the preference store ("TimeLaunched") and, from
// the start that makes the count exactly 5, runs the store's two-step review flow once.
// It sits in the scene "Game", so it counts scene loads.
//
// The flow waits for a quiet moment: the start screen shown (no run going, so never with the
// retry or level-complete screen) and no touch for k_quiet_seconds. A player who has just
// tapped RETRY or is tapping through the menu is never asked; the attempt is kept in the
// store ("review_due") until such a moment comes at some later load.
#pragma once
#include <memory>

#include "platform/core/component.h"
#include "platform/services/review_service.h"

namespace game {

class rManager : public eng::Component {
public:
    static void reflect();  // its fields and operations, for the scene file
    static constexpr int k_review_on_start = 5;
    static constexpr float k_quiet_seconds = 1.5f;

    void start() override;
    void update() override;

    // Request a ticket, then launch the flow with it; ends silently on a failed request.
    eng::Routine RequestReview();

    // This start's number: the stored count plus 1.
    int launchCont = 0;
    // The client, created when the flow starts.
    std::unique_ptr<eng::ReviewClient> _reviewManager;
    // The ticket of a successful request, held until the launch has completed.
    eng::ReviewTicket _reviewInfo;

private:
    float quiet_since_ = 0;  // game time of the last touch (or of the start)
    bool asked_ = false;
};

}  // namespace game
