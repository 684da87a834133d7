// The background plane: light grey, fading to black and back after the level is finished.
#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace game {

class background_settings : public eng::Component {
public:
    static void reflect();  // its fields and operations, for the scene file
    static constexpr eng::Color k_rest{0.93f, 0.94f, 0.95f, 1.f};
    static constexpr eng::Color k_dark{0.f, 0.f, 0.f, 1.f};

    void start() override;
    void update() override;
};

}  // namespace game
