// Registers every game component type with the engine's component registry.
#pragma once
namespace game {
void register_game_components();
}
