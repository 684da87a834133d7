/*
 * Supplies the desktop vibrator, which starts SDL's subsystems on first use.
 */
#include "platform/haptics/device_vibrator.h"

#include "platform/haptics/desktop/sdl_vibrator.h"

namespace eng {

std::unique_ptr<Vibrator> make_device_vibrator() { return std::make_unique<SdlVibrator>(); }

}  // namespace eng
