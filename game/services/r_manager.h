// The review prompt: counts its own starts in the preference store ("TimeLaunched") and, on
// the start that makes the count exactly 5, runs the store's two-step review flow once.
// It sits in the scene "Game", so it counts scene loads.
#pragma once
#include <memory>

#include "platform/core/component.h"
#include "platform/services/review_service.h"

namespace game {

class rManager : public eng::Component {
public:
    static constexpr int k_review_on_start = 5;

    void start() override;

    // Request a ticket, then launch the flow with it; ends silently on a failed request.
    eng::Routine RequestReview();

    // This start's number: the stored count plus 1.
    int launchCont = 0;
    // The client, created when the flow starts.
    std::unique_ptr<eng::ReviewClient> _reviewManager;
    // The ticket of a successful request, held until the launch has completed.
    eng::ReviewTicket _reviewInfo;
};

}  // namespace game
