// The vibration motor of the device the game runs on: SDL's rumble on the desktop, the page's
// vibration call in a browser. Each platform's folder defines it.
#pragma once
#include <memory>

#include "platform/haptics/vibrator.h"

namespace eng {

std::unique_ptr<Vibrator> make_device_vibrator();

}  // namespace eng
