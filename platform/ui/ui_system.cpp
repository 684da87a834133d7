/*
 * Turns touches into button presses and slider values, and paints the same tree. Each call
 * flattens the scene into a node list in drawing order: painting walks it forwards, while hit
 * tests and presses by operation walk it backwards to meet the top-most node first. Between frames
 * only held_ remembers which control a touch began on. Touch presses and presses by operation both
 * end in pressed(), which runs the hook and then the button.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_painter.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_tree.h"

namespace eng {

namespace {

// Top-most first: the reverse of drawing order.
UiHit hit_nodes(const std::vector<UiNode>& nodes, Vec2 p) {
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        const UiNode& n = *it;
        // n.group is the state collected for the node, while grp below is a group component on
        // this very object. A node that fails here lets the touch through to whatever lies beneath
        // it.
        if (!n.group.blocks_raycasts) continue;
        GameObject* g = n.object;
        UiButton* b = g->get_component<UiButton>();
        if (b && !b->enabled()) b = nullptr;
        UiSlider* s = g->get_component<UiSlider>();
        if (s && (!s->enabled() || !s->interactable)) s = nullptr;
        const UiGroup* grp = g->get_component<UiGroup>();
        bool blocker = grp && grp->enabled() && grp->blocks_raycasts;
        if (!b && !s && !blocker) continue;
        if (!n.layout.screen().contains(p)) continue;
        UiHit h;
        h.object = g;
        h.button = b;
        // On an object with both controls the button wins, so at most one of the two pointers is
        // set.
        h.slider = b ? nullptr : s;
        // A control that refuses input is still a hit with pressable false: it takes the touch
        // instead of passing it to the game or to a control below.
        h.pressable = n.group.interactable && (b ? b->interactable : s != nullptr);
        return h;
    }
    return {};
}

// The result points into the vector, so it holds only while that vector is unchanged. Null means
// the object is not in the collected tree.
const UiNode* node_of(const std::vector<UiNode>& nodes, const GameObject* g) {
    for (auto& n : nodes)
        if (n.object == g) return &n;
    return nullptr;
}

void drag(UiSlider& s, const UiNode& n, Vec2 p) {
    Rect r = n.layout.screen();
    float w = r.size().x;
    // The touch's place along the width becomes a fraction. With the left edge at 100 and width
    // 200, x = 150 gives 0.25, which on a 0..10 range sets 2.5. Positions past either end clamp to
    // that end, and a rectangle without width gives the minimum.
    float t = w > 0 ? std::clamp((p.x - r.min.x) / w, 0.f, 1.f) : 0.f;
    s.set_value(s.min_value() + (s.max_value() - s.min_value()) * t);
}

}  // namespace

UiHit UiSystem::hit_test(const Scene& scene, Vec2 point) const { return hit_nodes(collect_ui(scene), point); }

void UiSystem::update(Scene& scene, Input& input) {
    std::vector<UiNode> nodes = collect_ui(scene);
    // Clicks are gathered here and run at the very end, because a press may destroy objects that
    // nodes and held_ still point to.
    std::vector<UiButton*> clicked;
    for (Touch& t : input.mutable_touches()) {
        switch (t.phase) {
            case TouchPhase::Began: {
                // A touch id can come round again, so an entry left from an earlier touch must not
                // carry over to this one.
                held_.erase(t.id);
                UiHit h = hit_nodes(nodes, t.position);
                if (!h) break;
                // Set before looking at pressable, so disabled controls and plain blocking groups
                // also keep the touch from the game.
                t.consumed_by_ui = true;
                if (h.pressable && h.button) held_[t.id] = {h.button, nullptr};
                if (h.pressable && h.slider) {
                    held_[t.id] = {nullptr, h.slider};
                    drag(*h.slider, *node_of(nodes, h.object), t.position);
                }
                break;
            }
            case TouchPhase::Moved:
            case TouchPhase::Stationary: {
                auto it = held_.find(t.id);
                // Only sliders follow a moving finger. There is no test that the finger is still
                // over the slider, so a drag goes on outside its rectangle.
                if (it == held_.end() || !it->second.slider) break;
                const UiNode* n = node_of(nodes, it->second.slider->game_object());
                if (n && n->group.interactable && it->second.slider->interactable)
                    drag(*it->second.slider, *n, t.position);
                break;
            }
            case TouchPhase::Ended: {
                auto it = held_.find(t.id);
                if (it == held_.end()) break;
                UiButton* b = it->second.button;
                held_.erase(it);
                // Pressed only if it is still there, still takes input, and the finger was
                // lifted over it (sliding off cancels, as players expect).
                const UiNode* n = b ? node_of(nodes, b->game_object()) : nullptr;
                // State is checked again at release because the button may have been disabled or
                // moved since the touch began. The entry is already erased, so a refused release
                // leaves nothing held.
                if (n && n->group.interactable && n->group.blocks_raycasts && b->enabled() && b->interactable &&
                    n->layout.screen().contains(t.position))
                    clicked.push_back(b);
                break;
            }
            case TouchPhase::Canceled:
                held_.erase(t.id);
                break;
        }
    }
    // Forget touches that are gone, and show which buttons are held down now.
    for (auto it = held_.begin(); it != held_.end();) {
        bool present = std::any_of(input.touches().begin(), input.touches().end(),
                                   [&](const Touch& t) { return t.id == it->first; });
        it = present ? std::next(it) : held_.erase(it);
    }
    // Clear every button first, then mark those with a finger over them. Sliding off drops the
    // held look but keeps the entry in held_, so sliding back restores it.
    for (auto& n : nodes)
        if (auto* b = n.object->get_component<UiButton>()) b->set_held(false);
    for (auto& [id, h] : held_) {
        if (!h.button) continue;
        const UiNode* n = node_of(nodes, h.button->game_object());
        if (!n) continue;
        for (auto& t : input.touches())
            if (t.id == id && n->layout.screen().contains(t.position)) h.button->set_held(true);
    }
    for (UiButton* b : clicked) pressed(*b);
}

void UiSystem::pressed(UiButton& b) {
    // The hook first: a press may load another scene or destroy the button.
    if (auto hook = on_press) hook(b);
    b.press();
}

namespace {

// An opaque plain fill over the whole view (a loading screen) hides everything drawn before it.
bool covers_view(const UiNode& n) {
    // Each test rules out a way of showing what lies behind: a picture, rounded corners, a partial
    // fill, or alpha below 1 once the group's is multiplied in. A false negative only costs extra
    // drawing, while a false positive would hide visible UI.
    const auto* img = n.object->get_component<UiImage>();
    if (!img || !img->enabled() || img->sprite || img->corner_radius > 0 || img->fill_amount < 1) return false;
    if (img->color().a * n.group.alpha < 1) return false;
    const Rect r = n.layout.screen();
    return r.min.x <= 0 && r.min.y <= 0 && r.max.x >= k_reference_view.x && r.max.y >= k_reference_view.y;
}

}  // namespace

void UiSystem::draw(const Scene& scene, UiPainter& painter) const {
    const std::vector<UiNode> nodes = collect_ui(scene, {.feedback = true, .skip_invisible = true});
    // What lies under an opaque panel over the whole view is neither seen nor recorded (its
    // pictures are not even decoded).
    size_t first = 0;
    // Searching from the end finds the last covering panel. Drawing starts with that panel itself,
    // or at 0 when there is none.
    for (size_t i = nodes.size(); i-- > 0;)
        if (covers_view(nodes[i])) {
            first = i;
            break;
        }
    for (size_t i = first; i < nodes.size(); ++i) {
        const UiNode& n = nodes[i];
        const float a = n.group.alpha;
        const Rect r = n.layout.screen();
        const Vec2 s = n.layout.to_view.scale;
        if (auto* img = n.object->get_component<UiImage>(); img && img->enabled()) {
            Color c = img->color();
            c.a *= a;
            float fill = std::clamp(img->fill_amount, 0.f, 1.f);
            // A rectangle squeezed to nothing (or turned inside out by its size delta) shows nothing.
            if (c.a > 0 && fill > 0 && r.size().x > 0 && r.size().y > 0) {
                if (img->sprite) {
                    Rect pr = r;
                    if (img->preserve_aspect) {
                        // Emoji glyphs are 136x128; keep that shape, centred.
                        constexpr float aspect = 136.f / 128.f;
                        Vec2 sz = r.size();
                        // The side that would overflow is reduced. A 272x128 rectangle has ratio
                        // 2.125, above 1.0625, so the height stays 128 and the width becomes 136.
                        Vec2 fit = sz.x / sz.y > aspect ? Vec2{sz.y * aspect, sz.y} : Vec2{sz.x, sz.x / aspect};
                        pr = {r.center() - fit * 0.5f, r.center() + fit * 0.5f};
                    }
                    // The rectangle and the uv range are cut by the same fraction, so the glyph is
                    // cropped and not squeezed: at fill 0.5 a 136 wide picture covers 68 and shows
                    // uv 0..0.5.
                    pr.max.x = pr.min.x + pr.size().x * fill;
                    painter.picture(pr, img->sprite, {0, 0}, {fill, 1}, c);
                } else {
                    Rect fr = r;
                    fr.max.x = fr.min.x + fr.size().x * fill;
                    painter.fill(fr, c, img->corner_radius * std::min(s.x, s.y));
                }
            }
        }
        if (auto* txt = n.object->get_component<UiText>(); txt && txt->enabled() && !txt->text().empty()) {
            Color c = txt->color();
            c.a *= a;
            if (c.a > 0 && txt->font_size > 0) {
                TextStyle st = txt->style();
                // Font and outline follow the vertical scale only, while the shadow offset scales
                // per axis. Outline and shadow take the group alpha but not the text colour's own
                // alpha.
                st.font_size *= s.y;
                st.outline_width *= s.y;
                st.shadow_offset *= s;
                st.outline_color.a *= a;
                st.shadow_color.a *= a;
                painter.text(r, txt->text(), st, c);
            }
        }
    }
}

// Ignores whether the button is enabled or interactable, so a result does not mean press_bound
// would press it.
UiButton* UiSystem::find_bound(const Scene& scene, std::string_view op) const {
    std::vector<UiNode> nodes = collect_ui(scene);
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        if (auto* b = it->object->get_component<UiButton>(); b && b->bound_to(op)) return b;
    return nullptr;
}

bool UiSystem::press_bound(Scene& scene, std::string_view op) {
    std::vector<UiNode> nodes = collect_ui(scene);
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        auto* b = it->object->get_component<UiButton>();
        // Buttons that cannot take input are skipped and the search goes on below them. Position
        // is not considered, so a button covered by another can still be pressed.
        if (!b || !b->bound_to(op) || !b->enabled() || !b->interactable) continue;
        if (!it->group.interactable || !it->group.blocks_raycasts) continue;
        pressed(*b);
        // Return at once: the press may have destroyed objects that the remaining nodes point to.
        return true;
    }
    return false;
}

}  // namespace eng
