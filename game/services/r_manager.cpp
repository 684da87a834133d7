#include "game/services/r_manager.h"

#include <limits>
#include <string>

#include "game/menu/menu_ui.h"
#include "game/state/pref_keys.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/services.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"

namespace game {

void rManager::start() {
    const int n = eng::prefs().get_int(keys::TimeLaunched, 0);
    // The count only grows; a stored value at the top of the range stays there.
    launchCont = n < std::numeric_limits<int>::max() ? n + 1 : n;
    eng::prefs().set_int(keys::TimeLaunched, launchCont);
    eng::log_line("the game has been launched" + std::to_string(launchCont));
    if (launchCont == k_review_on_start) eng::prefs().set_int(keys::review_due, 1);
    quiet_since_ = eng::time().time();
}

void rManager::update() {
    if (asked_ || eng::prefs().get_int(keys::review_due) != 1) return;
    const float now = eng::time().time();
    Menu_Ui* menu = Menu_Ui::menu_ui_alter;
    if (eng::input().touch_count() > 0 || !menu || menu->StartgameBool) {
        quiet_since_ = now;
        return;
    }
    if (now - quiet_since_ < k_quiet_seconds) return;
    // One attempt, made now: it is not repeated, whatever comes of it.
    asked_ = true;
    eng::prefs().set_int(keys::review_due, 0);
    start_routine(RequestReview());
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

void rManager::reflect() {
    eng::registry().add<rManager>("rManager");
}

}  // namespace game
