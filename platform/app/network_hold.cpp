/*
 * Passes HttpGet a hold and its release strictly in pairs: held_ makes a repeated hold() or
 * release() do nothing.
 */
#include "platform/app/network_hold.h"

#include "platform/core/time.h"
#include "platform/net/http_get.h"
#include "platform/render/render_system.h"

namespace eng {

void StartupNetworkHold::hold() {
    if (held_) return;
    held_ = true;
    HttpGet::hold_work(true);
}

void StartupNetworkHold::frame_drawn(const RenderSystem* render) {
    if (!held_) return;
    const bool shown = render && render->last_frame().view_drawn;
    // The limit is compared with the clock's own reading, not with time since hold().
    if (shown || !render || !render->has_gpu() || time().realtime() >= k_most) release();
}

void StartupNetworkHold::release() {
    if (!held_) return;
    held_ = false;
    HttpGet::hold_work(false);
}

}  // namespace eng
