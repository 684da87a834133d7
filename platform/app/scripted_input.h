// The command line's --tap and --press: each fires at the first frame whose game time has
// reached it (taps as touches, presses on the screen control bound to an operation).
#pragma once
#include <cstddef>
#include <vector>

#include "platform/app/command_line.h"

namespace eng {

class Scene;
class UiSystem;

class ScriptedInput {
public:
    ScriptedInput() = default;
    ScriptedInput(std::vector<float> taps, std::vector<TimedPress> presses)
        : taps_(std::move(taps)), presses_(std::move(presses)) {}

    // Fires everything due by the game clock's time now.
    void fire(Scene& scene, UiSystem& ui);

private:
    std::vector<float> taps_;
    std::vector<TimedPress> presses_;
    size_t next_tap_ = 0;
    size_t next_press_ = 0;
};

}  // namespace eng
