// The character templates of scene/characters.json by stored character index (the roster's
// install table: index 0 the droid in slot 1, index 1 the plain ball with no template, index
// 2 the football in slot 0, then index i in slot i - 1), and what each must carry for the
// flash, the cosmetics and the states that the steering and pickups play.
#pragma once
#include <array>
#include <string>
#include <vector>

namespace eng {
class SceneContract;
}

namespace game::effects {

// Template name of a character index; empty for the plain ball and outside 0..14.
std::string character_template(int character_index);

// The `Characters` slot order of the menu: slot k -> template name.
const std::array<const char*, 14>& character_slots();

// Adds the scene contract rules of the character templates and the effect templates.
void add_effects_contract(eng::SceneContract& contract);

}  // namespace game::effects
