// The collector hoop in the gap after a path piece. Sits on a child of the hoop and drives the
// hoop (its parent): a random roll on creation, a spin once the player scores enough, a burst
// and chain stripping when chain balls pass the earned gate, and the take-out after the head
// ball has passed.
#pragma once
#include <array>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"

namespace eng {
class Template;
}

namespace game {

class Collector : public eng::Component {
public:
    static void reflect();  // its fields and operations, for the scene file
    const eng::Template* Littleball = nullptr;
    eng::Vec3 DetroyBallPos{0};
    std::array<eng::Vec3, 4> littlballsze{eng::Vec3{0.09f}, eng::Vec3{0.08f}, eng::Vec3{0.12f}, eng::Vec3{0.05f}};
    std::array<float, 5> rotation_deg{90, 90, -90, 45, -45};
    eng::Color32 AlterColor{};
    int rnd_rotate = 0;
    bool expo_bool = false;

    void awake() override;
    void update() override;
    void late_update() override;
    void on_trigger_enter(eng::Collider* other) override;

    eng::Routine DestroyCollector(float time);

    // The hoop this component drives (its parent, or its own object at the root).
    eng::GameObject* hoop() const;

private:
    void Explosion_Events();
    bool taking_out_ = false;          // the take-out of this hoop has been started
    bool deactivate_pending_ = false;  // the take-out has run; switch the hoop off this frame
};

}  // namespace game
