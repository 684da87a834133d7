// Registers every game component type, the game's scene contract, and the game's hooks on
// the engine (the autoplay player).
#pragma once

namespace eng {
class Engine;
}

namespace game {

void register_game_components();
void attach_game_hooks(eng::Engine& engine);

// Each game folder registers its own components and contract rules.
void register_level_components();
void register_chain_components();
void register_player_components();
void register_menu_components();
void register_effects_components();
void register_services_components();

}  // namespace game
