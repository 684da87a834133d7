// The head colour flash table: for each character, which material of the head ball's model
// flashes, its rest colour and its flash colour. Numbering as game/state/character_index.h.
#pragma once
#include <array>
#include <optional>
#include <vector>

#include "platform/core/math.h"

namespace eng {
class GameObject;
class Material;
}  // namespace eng

namespace game::effects {

struct HeadFlash {
    std::vector<int> path;  // child positions from the head ball; empty: the head ball itself
    int slot = 0;           // material slot of that object's renderer
    eng::Color rest;        // shown before and after the flash
    eng::Color flash;
};

// The row of a character index, or nothing outside 0..14.
std::optional<HeadFlash> head_flash(int character_index);

// The renderer-own material the row names under this head ball, with the object that carries
// it; both null when the model has fewer children or the renderer fewer slots than the row
// needs.
struct HeadFlashTarget {
    eng::GameObject* object = nullptr;
    eng::Material* material = nullptr;
    explicit operator bool() const { return material != nullptr; }
};
HeadFlashTarget head_flash_target(eng::GameObject* head, const HeadFlash& row);

}  // namespace game::effects
