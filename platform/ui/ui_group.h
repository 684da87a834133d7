// Alpha and input switches for a whole subtree (a canvas group).
//
//   alpha:           multiplies the alpha of everything drawn in the subtree, nested groups
//                    multiply together; at 0 nothing of the subtree is drawn.
//   interactable:    off: no control in the subtree can be pressed (touches on them are
//                    still taken by the UI if the group blocks input).
//   blocks_raycasts: on: the group's own rectangle takes touches (a full-screen panel stops
//                    taps reaching the game) and its controls can be hit; off: touches pass
//                    through the whole subtree as if it were not there.
// Scene fields: "alpha", "interactable", "blocks_raycasts" (defaults 1, true, true).
#pragma once
#include "platform/core/component.h"

namespace eng {

class UiGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocks_raycasts = true;

    // The same switches as a game would say them: shown and accepting input, or not.
    void set_accepts_input(bool on) { blocks_raycasts = on; }
    bool accepts_input() const { return blocks_raycasts; }

    static void reflect();
};

// What the enclosing groups of an object (its own included) add up to.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocks_raycasts = true;
};
GroupState effective_group_state(const GameObject& obj);

}  // namespace eng
