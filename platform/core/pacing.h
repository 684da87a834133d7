// Waiting out the rest of a frame (the frame cap, a paused game). On the desktop the loop
// sleeps; in the browser the page's frame callback paces the frames and a wait would only
// block the page, so it returns at once.
#pragma once
#include <chrono>

namespace eng {

void pace_wait(std::chrono::nanoseconds how_long);

}  // namespace eng
