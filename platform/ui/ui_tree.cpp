/*
 * Flattens a scene's UI into a list whose order is the drawing order. collect_ui picks and sorts
 * the outermost canvases, and walk then descends from each, handing layout and group state down so
 * that a node holds results already combined with its ancestors'.
 */
#include "platform/ui/ui_tree.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/ui/canvas.h"

namespace eng {

namespace {

GroupState combine(GroupState st, const GameObject& g) {
    for (const UiGroup* grp : g.get_components<UiGroup>()) {
        if (!grp->enabled()) continue;
        // Alphas multiply, so 0.5 inside 0.5 gives 0.25, while one false flag on the way down is
        // final for the subtree.
        st.alpha *= grp->alpha;
        st.interactable = st.interactable && grp->interactable;
        st.blocks_raycasts = st.blocks_raycasts && grp->blocks_raycasts;
    }
    return st;
}

void walk(GameObject& g, const UiLayout& layout, const GroupState& st, const UiTreeOptions& opt,
          std::vector<UiNode>& out) {
    if (opt.skip_invisible && st.alpha <= 0) return;
    out.push_back({&g, layout, st});
    for (Transform* t : g.transform().children()) {
        GameObject& c = *t->game_object();
        if (!c.active_self() || c.pending_destroy()) continue;
        UiLayout cl = opt.feedback ? child_layout_with_feedback(c, layout) : child_layout(c, layout);
        walk(c, cl, combine(st, c), opt, out);
    }
}

bool under_other_canvas(const GameObject& g) {
    // A canvas inside another enabled one is reached by the outer walk; starting at it again would
    // list its nodes twice.
    for (const GameObject* p = g.parent(); p; p = p->parent())
        if (auto* c = p->get_component<Canvas>(); c && c->enabled()) return true;
    return false;
}

}  // namespace

std::vector<UiNode> collect_ui(const Scene& scene, UiTreeOptions opt) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : scene.find_objects_of_type<Canvas>())
        if (!c->game_object()->pending_destroy() && !under_other_canvas(*c->game_object())) canvases.push_back(c);
    // A stable sort keeps canvases of equal sort_order in the order they were found.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sort_order < b->sort_order; });
    std::vector<UiNode> out;
    for (Canvas* c : canvases) {
        GameObject& g = *c->game_object();
        // Groups above the canvas still count.
        GroupState st = g.parent() ? effective_group_state(*g.parent()) : GroupState{};
        walk(g, root_layout(g), combine(st, g), opt, out);
    }
    return out;
}

}  // namespace eng
