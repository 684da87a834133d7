#include "game/services/r_manager.h"

#include <limits>
#include <string>

#include "game/state/pref_keys.h"
#include "platform/core/log.h"
#include "platform/core/services.h"
#include "platform/prefs/prefs.h"

namespace game {

void rManager::start() {
    const int n = eng::prefs().get_int(keys::TimeLaunched, 0);
    // The count only grows; a stored value at the top of the range stays there.
    launchCont = n < std::numeric_limits<int>::max() ? n + 1 : n;
    eng::prefs().set_int(keys::TimeLaunched, launchCont);
    eng::log_line("the game has been launched" + std::to_string(launchCont));
    if (launchCont == k_review_on_start) start_routine(RequestReview());
}

// Runs on the main loop; if the scene is reloaded while it waits, it ends with the component
// and the attempt is lost (later starts have higher numbers, so it is never repeated).
eng::Routine rManager::RequestReview() {
    eng::ReviewService* store = eng::service<eng::ReviewService>();
    if (!store) co_return;
    _reviewManager = store->create_client();
    if (!_reviewManager) co_return;

    eng::ReviewTask request = _reviewManager->request_review_flow();
    while (!request.done()) co_await eng::next_frame();
    if (request.error() != eng::ReviewError::None) co_return;

    _reviewInfo = request.ticket();
    eng::ReviewTask launch = _reviewManager->launch_review_flow(_reviewInfo);
    while (!launch.done()) co_await eng::next_frame();
    // The outcome of the launch is not the game's business.
    _reviewInfo = {};
}

}  // namespace game
