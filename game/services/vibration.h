// The game's vibration moments: a short tick for each ball burnt off the chain, a firmer
// pulse when a gate opens, a long one for a won level. Each buzzes only while the vibration
// switch is on and where the platform has a vibrator; otherwise nothing happens.
#pragma once

namespace game {

enum class Buzz { Burn, Gate, Win };

// True when a device took the pulse.
bool buzz(Buzz moment);

// Whether the stored switch asks for vibration (exactly 1, as the switch's picture shows).
bool vibration_on();

}  // namespace game
