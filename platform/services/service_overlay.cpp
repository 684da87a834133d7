/*
 * Builds overlay object trees in a running scene and ties their lifetime to the owning service
 * through two callbacks. canvas() makes the root, and the other builders hang elements below the
 * parent they are given. Buttons reach the root's ServiceOverlay by operation name, and its choice
 * goes out through on_choice. on_gone reports a tree that goes without dismiss().
 */
#include "platform/services/service_overlay.h"

#include <sstream>

#include "platform/core/reflect.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace eng {

void ServiceOverlay::dismiss() {
    // Both callbacks are cleared before the destroy, so the later on_destroy() finds on_gone empty
    // and the service is not told about a removal it asked for itself. The pending_destroy() test
    // makes a second dismiss() harmless.
    on_choice = nullptr;
    on_gone = nullptr;
    if (game_object() && !game_object()->pending_destroy()) scene().destroy(game_object());
}

void ServiceOverlay::on_destroy() {
    on_choice = nullptr;
    // Moved into a local first, so the function stays alive while it runs even if it assigns
    // on_gone.
    if (auto f = std::move(on_gone)) f();
}

void ServiceOverlay::reflect() {
    registry()
        .add<ServiceOverlay>("ServiceOverlay")
        .op("close", &ServiceOverlay::close)
        .op("rate", &ServiceOverlay::rate);
}

namespace overlay_ui {

namespace {

GameObject* element(Scene& scene, GameObject* parent, const std::string& name, const UiPlace& p) {
    // A null parent makes a root object.
    GameObject* g = scene.create_object(name, parent ? &parent->transform() : nullptr);
    auto* r = g->add_component<UiRect>();
    r->anchor_min = p.anchor_min;
    r->anchor_max = p.anchor_max;
    r->anchored_position = p.position;
    r->size_delta = p.size;
    r->pivot = p.pivot;
    return g;
}

}  // namespace

ServiceOverlay* canvas(Scene& scene, const std::string& name, int sort_order) {
    GameObject* g = scene.create_object(name);
    g->add_component<Canvas>()->sort_order = sort_order;
    return g->add_component<ServiceOverlay>();
}

GameObject* panel(Scene& scene, GameObject* parent, const std::string& name, const UiPlace& place, const Color& color,
                  float corner_radius, bool blocks) {
    GameObject* g = element(scene, parent, name, place);
    auto* img = g->add_component<UiImage>();
    img->set_color(color);
    img->corner_radius = corner_radius;
    // A group that blocks takes every touch on the panel; panels that do not block get no
    // group at all (a non-blocking group would hide the buttons inside it from touches).
    if (blocks) g->add_component<UiGroup>();
    return g;
}

GameObject* picture(Scene& scene, GameObject* parent, const std::string& name, const UiPlace& place, Sprite sprite) {
    GameObject* g = element(scene, parent, name, place);
    g->add_component<UiImage>()->sprite = sprite;
    return g;
}

UiText* label(Scene& scene, GameObject* parent, const std::string& name, const UiPlace& place, const std::string& text,
              float font_size, const Color& color, float outline) {
    GameObject* g = element(scene, parent, name, place);
    auto* t = g->add_component<UiText>();
    t->set_text(text);
    t->font_size = font_size;
    t->set_color(color);
    t->outline_width = outline;
    return t;
}

UiButton* button(Scene& scene, GameObject* parent, const std::string& name, const UiPlace& place, const Color& color,
                 const std::string& text, float font_size, ServiceOverlay& target, const std::string& op, int arg,
                 Sprite sprite) {
    GameObject* g = element(scene, parent, name, place);
    auto* img = g->add_component<UiImage>();
    img->set_color(color);
    img->sprite = sprite;
    // Plain buttons get a radius of half their height, so a 60 high one has ends of radius 30; a
    // sprite keeps square corners.
    img->corner_radius = sprite ? 0.f : place.size.y * 0.5f;
    auto* b = g->add_component<UiButton>();
    ButtonCall call;
    // The call is stored by name and looked up only when the button is pressed, so a misspelt op
    // shows up as a logged error then, not here.
    call.target = target.game_object();
    call.op = op;
    // Negative means no argument, which leaves call.arg at its default; 0 is passed on as a real
    // value.
    if (arg >= 0) call.arg.number = arg;
    b->on_click.push_back(call);
    if (!text.empty()) label(scene, g, name + " label", UiPlace::fill(), text, font_size, Color::white(), 2);
    return b;
}

std::string wrap(const std::string& text, size_t max_chars) {
    std::istringstream words(text);
    std::string word, line, out;
    while (words >> word) {
        // With max_chars 9, "rate this game" fits "rate this" (4 + 1 + 4 = 9), then "game" would
        // make 14 and starts a new line. A word longer than the limit is not split and gets a line
        // of its own.
        if (!line.empty() && line.size() + 1 + word.size() > max_chars) {
            out += (out.empty() ? "" : "\n") + line;
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) out += (out.empty() ? "" : "\n") + line;
    return out;
}

}  // namespace overlay_ui

}  // namespace eng
