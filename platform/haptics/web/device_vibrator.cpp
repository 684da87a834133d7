// Vibration in a browser: navigator.vibrate, where the browser has it (most Android browsers;
// not iOS Safari, where every pulse is simply not delivered). It takes a length only, so the
// strength is left to the device.
#include <emscripten/emscripten.h>

#include "platform/haptics/device_vibrator.h"

namespace eng {

namespace {

EM_JS(int, web_can_vibrate, (), { return (typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function') ? 1 : 0; });

// A page that has not yet been touched may refuse (and some browsers throw): not delivered.
EM_JS(int, web_vibrate, (int ms), {
    try {
        return navigator.vibrate(ms) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

class WebVibrator : public Vibrator {
public:
    bool available() override { return web_can_vibrate() != 0; }

protected:
    bool play(float, int ms) override { return available() && web_vibrate(ms) != 0; }
};

}  // namespace

std::unique_ptr<Vibrator> make_device_vibrator() { return std::make_unique<WebVibrator>(); }

}  // namespace eng
