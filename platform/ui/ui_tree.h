// The UI trees of a scene flattened in drawing order (canvases by sort_order, each tree
// depth first, parents before children, siblings in order), with each node's layout and
// group state. Built afresh whenever needed: UI trees are small, and a fresh walk never sees
// a stale pointer.
#pragma once
#include <vector>

#include "platform/ui/ui_group.h"
#include "platform/ui/ui_rect.h"

namespace eng {

class Scene;
class GameObject;

struct UiNode {
    GameObject* object = nullptr;
    UiLayout layout;
    GroupState group;
};

struct UiTreeOptions {
    bool feedback = false;        // apply held buttons' press scale (drawing)
    bool skip_invisible = false;  // leave out subtrees whose group alpha is 0 (drawing)
};

std::vector<UiNode> collect_ui(const Scene& scene, UiTreeOptions opt = {});

}  // namespace eng
