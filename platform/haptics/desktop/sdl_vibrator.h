// Vibration on the desktop through SDL: the rumble motors of the first game controller (or
// joystick) that has them, else a haptic device's rumble. SDL's controller and haptic
// subsystems are started at the first pulse, not at start-up (enumerating devices costs
// time), and a controller plugged in later is found at the next pulse.
#pragma once
#include "platform/haptics/vibrator.h"

struct _SDL_Joystick;
struct _SDL_Haptic;

namespace eng {

class SdlVibrator : public Vibrator {
public:
    SdlVibrator() = default;
    ~SdlVibrator() override;
    SdlVibrator(const SdlVibrator&) = delete;
    SdlVibrator& operator=(const SdlVibrator&) = delete;

    bool available() override;

protected:
    bool play(float strength, int ms) override;

private:
    bool start_subsystems();
    bool open_device();
    void close_device();

    bool started_ = false;
    bool start_failed_ = false;
    _SDL_Joystick* joystick_ = nullptr;
    _SDL_Haptic* haptic_ = nullptr;
};

}  // namespace eng
