#include "game/player/steering_table.h"

#include "game/state/character_index.h"

namespace game {

SteeringRow steering_row(int character_index) {
    namespace ch = character;
    switch (character_index) {
        case ch::k_football:
            return {0.25f};
        case ch::k_basketball:
        case ch::k_bee:
            return {0.26f};
        // The droid and the plane name the side opposite to the motion, the saucer the same side.
        case ch::k_droid:
            return {std::nullopt, "droid_left", "droid_right"};
        case ch::k_ufo:
            return {std::nullopt, "ufo_right", "ufo_left"};
        case ch::k_plane:
            return {std::nullopt, "P_left", "P_right"};
        default:
            return {};
    }
}

}  // namespace game
