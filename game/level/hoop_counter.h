// The count on a collector hoop: how many balls the chain has counted toward the gate and how
// many the gate needs ("7/12"), green once the gate will open. It floats upright above the
// ring whatever the hoop's spin, so the player can read it while rolling toward the hoop.
#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace game {

class HoopCounter : public eng::Component {
public:
    static void reflect();  // its fields and operations, for the scene file
    eng::Vec3 offset{0, 2.5f, 0};                // from the hoop's centre, in world axes
    eng::Color short_color{0.11f, 0.17f, 0.33f, 1};  // too few balls: the gate stays closed
    eng::Color enough_color{0.05f, 0.7f, 0.2f, 1};   // the gate will open

    void start() override { refresh(); }
    void late_update() override { refresh(); }

    // The text for a count and a quota.
    static std::string text_for(int have, int need) { return std::to_string(have) + "/" + std::to_string(need); }

private:
    void refresh();
};

}  // namespace game
