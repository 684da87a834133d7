// Shows one material slot of another renderer on this object's own renderer.
//
// The engine's mesh renderer draws one primitive with its slot-0 material, while the head
// flash names slots 1, 3... of a character's renderer. The parts that a slot stands for (the
// bee's stripes, the rugby ball's laces) carry this component and copy that slot's colour
// after every frame, so a flash of the slot shows on them.
#pragma once
#include "platform/core/component.h"

namespace game {

class MaterialSlotMirror : public eng::Component {
public:
    static void reflect();  // its fields and operations, for the scene file
    eng::GameObject* source = nullptr;  // carries the renderer whose slot is shown
    int slot = 0;

    void start() override;
    void late_update() override;

private:
    void copy();
};

}  // namespace game
