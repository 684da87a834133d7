// Screen overlays of the desktop service stand-ins (house ads, the banner, the review
// dialog), built as small screen-UI object trees in the scene being run, over everything else.
//
// The root object of an overlay carries a ServiceOverlay: its buttons call its operations
// "close" and "rate" (stars 1..5), which forward to the service that built it. When the
// objects go (closed, or the scene reloaded under it), on_gone tells the service, so it
// never keeps a pointer into a scene that has been cleared.
#pragma once
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/sprite.h"

namespace eng {

class Scene;
class UiText;
class UiButton;

class ServiceOverlay : public Component {
public:
    std::function<void(int choice)> on_choice;  // 0: close, 1..5: a star rating
    std::function<void()> on_gone;

    void close() { choose(0); }
    void rate(int stars) { choose(stars < 1 ? 1 : stars > 5 ? 5 : stars); }

    // Detaches from the service and destroys the tree (at the end of the frame).
    void dismiss();

    void on_destroy() override;
    static void reflect();

private:
    void choose(int c) {
        if (auto f = on_choice) f(c);  // a copy: the callback may dismiss this overlay
    }
};

// Placement inside the parent, in the screen UI's anchor model (see UiRect).
struct UiPlace {
    Vec2 anchor_min{0.5f, 0.5f};
    Vec2 anchor_max{0.5f, 0.5f};
    Vec2 position{0, 0};
    Vec2 size{100, 100};
    Vec2 pivot{0.5f, 0.5f};

    static UiPlace fill(float margin = 0) { return {{0, 0}, {1, 1}, {0, 0}, {-2 * margin, -2 * margin}}; }
    static UiPlace at(Vec2 anchor, Vec2 position, Vec2 size) { return {anchor, anchor, position, size}; }
};

namespace overlay_ui {

// A root object with a Canvas of the given sort order and a ServiceOverlay.
ServiceOverlay* canvas(Scene& scene, const std::string& name, int sort_order);
// A coloured panel; blocks: it takes the touches that land on it (and its children's).
GameObject* panel(Scene& scene, GameObject* parent, const std::string& name, const UiPlace& place, const Color& color,
                  float corner_radius = 0, bool blocks = false);
GameObject* picture(Scene& scene, GameObject* parent, const std::string& name, const UiPlace& place, Sprite sprite);
UiText* label(Scene& scene, GameObject* parent, const std::string& name, const UiPlace& place, const std::string& text,
              float font_size, const Color& color, float outline = 0);
// A button that calls op (with arg when given) on the overlay's root.
UiButton* button(Scene& scene, GameObject* parent, const std::string& name, const UiPlace& place, const Color& color,
                 const std::string& text, float font_size, ServiceOverlay& target, const std::string& op, int arg = -1,
                 Sprite sprite = {});

// Breaks text into lines of at most max_chars characters at spaces (UiText splits at '\n').
std::string wrap(const std::string& text, size_t max_chars);

}  // namespace overlay_ui

}  // namespace eng
