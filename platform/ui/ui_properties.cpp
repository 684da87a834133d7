/*
 * Lets animation write to UI components by property name. Each entry pairs a name and a float
 * count with a small setter for one component type. Binding a name to an object looks the
 * component up once, and the writer that comes back only runs the setter on it.
 */
#include "platform/ui/ui_properties.h"

#include "platform/anim/animated_property.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace eng {

namespace {

// A property of one component type, bound when the object carries it.
template <class C>
void add_property(std::string name, int width, void (*write)(C&, const float*)) {
    // An object without the component yields an empty writer. Otherwise the writer keeps a raw
    // pointer to the component, so it must not be called after that component is destroyed.
    register_animated_property({std::move(name), width, false, [write](GameObject& g) -> PropertyWriter {
                                    C* c = g.get_component<C>();
                                    if (!c) return {};
                                    return [c, write](const float* v) { write(*c, v); };
                                }});
}

}  // namespace

// The width must equal the number of floats the setter reads, since the setter gets a bare pointer
// and cannot check: "size_delta" reads v[0] and v[1], so 2.
void register_ui_properties() {
    add_property<UiRect>("anchored_position", 2, [](UiRect& r, const float* v) { r.anchored_position = {v[0], v[1]}; });
    add_property<UiRect>("anchored_position.x", 1, [](UiRect& r, const float* v) { r.anchored_position.x = v[0]; });
    add_property<UiRect>("anchored_position.y", 1, [](UiRect& r, const float* v) { r.anchored_position.y = v[0]; });
    add_property<UiRect>("size_delta", 2, [](UiRect& r, const float* v) { r.size_delta = {v[0], v[1]}; });
    add_property<UiRect>("size_delta.x", 1, [](UiRect& r, const float* v) { r.size_delta.x = v[0]; });
    add_property<UiRect>("size_delta.y", 1, [](UiRect& r, const float* v) { r.size_delta.y = v[0]; });
    add_property<UiGroup>("group.alpha", 1, [](UiGroup& g, const float* v) { g.alpha = v[0]; });
    add_property<UiImage>("image.color", 4, [](UiImage& i, const float* v) { i.set_color({v[0], v[1], v[2], v[3]}); });
    add_property<UiImage>("image.alpha", 1, [](UiImage& i, const float* v) { i.set_alpha(v[0]); });
    add_property<UiImage>("image.fill", 1, [](UiImage& i, const float* v) { i.fill_amount = v[0]; });
    add_property<UiText>("text.color", 4, [](UiText& t, const float* v) { t.set_color({v[0], v[1], v[2], v[3]}); });
    add_property<UiText>("text.alpha", 1, [](UiText& t, const float* v) { t.set_alpha(v[0]); });
}

}  // namespace eng
