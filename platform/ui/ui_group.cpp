/*
 * Registers the group's scene fields and combines the groups from an object up to its root: alphas
 * multiply, so 0.5 inside 0.5 gives 0.25, and a switch stays on only if every enabled group has it
 * on.
 */
#include "platform/ui/ui_group.h"

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"

namespace eng {

void UiGroup::reflect() {
    registry()
        .add<UiGroup>("UiGroup")
        .field("alpha", &UiGroup::alpha)
        .field("interactable", &UiGroup::interactable)
        .field("blocks_raycasts", &UiGroup::blocks_raycasts);
}

GroupState effective_group_state(const GameObject& obj) {
    GroupState st;
    for (const GameObject* g = &obj; g; g = g->parent())
        for (const UiGroup* grp : g->get_components<UiGroup>()) {
            // A disabled group has no effect, as if it were absent.
            if (!grp->enabled()) continue;
            st.alpha *= grp->alpha;
            st.interactable = st.interactable && grp->interactable;
            st.blocks_raycasts = st.blocks_raycasts && grp->blocks_raycasts;
        }
    return st;
}

}  // namespace eng
