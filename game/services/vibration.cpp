#include "game/services/vibration.h"

#include "game/state/pref_keys.h"
#include "platform/core/services.h"
#include "platform/core/time.h"
#include "platform/haptics/vibrator.h"
#include "platform/prefs/prefs.h"

namespace game {

namespace {

struct Pulse {
    float strength;
    int ms;
};

constexpr Pulse pulse_for(Buzz m) {
    switch (m) {
        case Buzz::Burn:
            return {0.35f, 35};
        case Buzz::Gate:
            return {0.6f, 90};
        case Buzz::Win:
            return {1.f, 350};
    }
    return {0, 0};
}

// Later levels burn a ball every physics step; a tick at most every 0.09 s (each of level
// 1's burns, 0.1 s apart) reads as a steady buzz without flooding the device.
constexpr float k_burn_spacing = 0.09f;

}  // namespace

bool vibration_on() { return eng::prefs().get_int(keys::vib) == 1; }

bool buzz(Buzz moment) {
    if (!vibration_on()) return false;
    eng::Vibrator* v = eng::service<eng::Vibrator>();
    if (!v) return false;
    if (moment == Buzz::Burn) {
        static float last = -1;
        const float now = eng::time().realtime();
        if (last >= 0 && now >= last && now - last < k_burn_spacing) return false;
        last = now;
    }
    const Pulse p = pulse_for(moment);
    return v->vibrate(p.strength, p.ms);
}

}  // namespace game
