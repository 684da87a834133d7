// Shortcuts for the menu tests: the menu component and the UI pieces they look at.
#pragma once
#include <string>

#include "game/menu/menu_ui.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_image.h"
#include "tests/support/game_harness.h"

namespace test {

inline game::Menu_Ui* menu() { return game::Menu_Ui::menu_ui_alter; }

inline eng::UiGroup* group(GameHarness& h, const std::string& name) {
    eng::GameObject* o = h.find(name);
    return o ? o->get_component<eng::UiGroup>() : nullptr;
}

inline eng::Animator* animator(GameHarness& h, const std::string& name) {
    eng::GameObject* o = h.find(name);
    return o ? o->get_component<eng::Animator>() : nullptr;
}

inline eng::UiImage* image(GameHarness& h, const std::string& name) {
    eng::GameObject* o = h.find(name);
    return o ? o->get_component<eng::UiImage>() : nullptr;
}

// Steps until the game clock has reached t (seconds since the harness started).
inline void run_until(GameHarness& h, float t) {
    while (eng::time().time() < t - 1e-5f) h.step();
}

}  // namespace test
