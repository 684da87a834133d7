#include "platform/haptics/desktop/sdl_vibrator.h"

#include <SDL.h>

#include <cmath>

namespace eng {

SdlVibrator::~SdlVibrator() {
    close_device();
    if (started_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_HAPTIC);
}

bool SdlVibrator::start_subsystems() {
    if (started_) return true;
    if (start_failed_) return false;
    // Haptic support is optional: a build of SDL without it still rumbles controllers.
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        start_failed_ = true;
        return false;
    }
    SDL_InitSubSystem(SDL_INIT_HAPTIC);
    started_ = true;
    return true;
}

void SdlVibrator::close_device() {
    if (haptic_) SDL_HapticClose(haptic_);
    if (joystick_) SDL_JoystickClose(joystick_);
    haptic_ = nullptr;
    joystick_ = nullptr;
}

// The first joystick that rumbles, else the first haptic device that does.
bool SdlVibrator::open_device() {
    if (joystick_ && SDL_JoystickGetAttached(joystick_)) return true;
    if (haptic_) return true;
    close_device();
    SDL_JoystickUpdate();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        SDL_Joystick* j = SDL_JoystickOpen(i);
        if (!j) continue;
        if (SDL_JoystickHasRumble(j)) {
            joystick_ = j;
            return true;
        }
        SDL_JoystickClose(j);
    }
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            haptic_ = h;
            return true;
        }
        SDL_HapticClose(h);
    }
    return false;
}

bool SdlVibrator::available() { return start_subsystems() && open_device(); }

bool SdlVibrator::play(float strength, int ms) {
    if (!available()) return false;
    if (joystick_) {
        const auto level = static_cast<Uint16>(std::lround(strength * 0xFFFF));
        // Both motors: the low one carries the weight, the high one the sharpness.
        if (SDL_JoystickRumble(joystick_, level, level, static_cast<Uint32>(ms)) == 0) return true;
        close_device();  // unplugged or refused: look again at the next pulse
        return false;
    }
    if (SDL_HapticRumblePlay(haptic_, strength, static_cast<Uint32>(ms)) == 0) return true;
    close_device();
    return false;
}

}  // namespace eng
