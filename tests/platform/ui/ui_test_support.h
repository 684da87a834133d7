// A small UI world for the tests: a scene with a 540x960 canvas, a menu object whose
// operations count their calls, and a painter that records what would be drawn.
#pragma once
#include <string>
#include <vector>

#include "platform/app/register_engine.h"
#include "platform/core/reflect.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_painter.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"

namespace uitest {

struct FakeMenu : eng::Component {
    int starts = 0;
    std::vector<int> selected;
    void StartGame() { ++starts; }
    void Select_Character(int i) { selected.push_back(i); }
};

inline void register_all() {
    eng::register_engine_components();
    if (!eng::registry().find("FakeMenu"))
        eng::registry()
            .add<FakeMenu>("FakeMenu")
            .op("StartGame", &FakeMenu::StartGame)
            .op("Select_Character", &FakeMenu::Select_Character);
}

struct Drawn {
    enum Kind { Fill, Picture, Text } kind;
    eng::Rect rect;
    eng::Color color;
    std::string text;
    uint32_t code_point = 0;
    float font_size = 0;
};

struct RecordingPainter : eng::UiPainter {
    std::vector<Drawn> drawn;
    void fill(const eng::Rect& r, const eng::Color& c, float) override {
        drawn.push_back({Drawn::Fill, r, c, {}, 0, 0});
    }
    void picture(const eng::Rect& r, eng::Sprite s, eng::Vec2, eng::Vec2, const eng::Color& c) override {
        drawn.push_back({Drawn::Picture, r, c, {}, s.code_point, 0});
    }
    void text(const eng::Rect& r, std::string_view t, const eng::TextStyle& st, const eng::Color& c) override {
        drawn.push_back({Drawn::Text, r, c, std::string(t), 0, st.font_size});
    }
};

class UiWorld {
public:
    UiWorld() {
        register_all();
        eng::input().clear();
        canvas = scene.create_object("Canvas");
        canvas->add_component<eng::Canvas>();
        menu = scene.create_object("Menu")->add_component<FakeMenu>();
    }
    ~UiWorld() {
        eng::input().clear();
    }

    // An element under parent (the canvas by default) with anchors and size.
    eng::GameObject* element(const std::string& name, eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size,
                             eng::GameObject* parent = nullptr) {
        eng::GameObject* g = scene.create_object(name, &(parent ? parent : canvas)->transform());
        auto* r = g->add_component<eng::UiRect>();
        r->anchor_min = r->anchor_max = anchor;
        r->anchored_position = pos;
        r->size_delta = size;
        return g;
    }
    eng::UiButton* button(const std::string& name, eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size,
                          const std::string& op = "StartGame", eng::GameObject* parent = nullptr) {
        eng::GameObject* g = element(name, anchor, pos, size, parent);
        auto* b = g->add_component<eng::UiButton>();
        b->on_click.push_back({menu->game_object(), op, {}});
        return b;
    }
    // One frame of the UI: input advances, then the UI sees it (as the engine orders it).
    void frame() {
        eng::input().begin_frame();
        ui.update(scene, eng::input());
    }
    // A tap at a reference point: down this frame, up the next.
    void tap(eng::Vec2 p) {
        eng::input().begin_frame();
        eng::input().tap_now(p);
        ui.update(scene, eng::input());
        frame();
    }

    eng::Scene scene;
    eng::UiSystem ui;
    eng::GameObject* canvas = nullptr;
    FakeMenu* menu = nullptr;
};

}  // namespace uitest
