/*
 * Registers the chain's component types for reflection and then tells the scene contract which
 * named objects, children and components the gameplay code looks up.
 */
#include "game/chain/keep_before_camera.h"
#include "game/chain/lose_menu_win.h"
#include "game/chain/path_generator.h"
#include "game/register_game.h"
#include "platform/scene_file/scene_contract.h"

namespace game {

void register_chain_components() {
    PathgeneratorNS::PathGenerator::reflect();
    PathgeneratorNS::Lose_menu_win::reflect();
    PathgeneratorNS::CatchVolumeFollow::reflect();
    KeepBeforeCamera::reflect();

    // What the gameplay code looks up by name, tag and child position.
    auto& c = eng::scene_contract();
    // The names must match the strings used in the lookups, such as "Lose" in lose_run or "cards"
    // in Player_won; a rename has to be made in both places.
    c.object("Ball_explotion", {"AudioSource"})
        .object("Jump", {"AudioSource"})
        .object("Gate", {"AudioSource"})
        .object("Lose", {"AudioSource"})
        .object("Speed_lines")
        .object("cards")
        .object("restart_Game", {"UiGroup"})
        .object("progress", {"UiGroup"})
        .object("emoji", {"Animator", "UiImage", "UiRect", "UiGroup"})
        .child("emoji", 0, {"UiText"})
        .tag("ADS", 1, 1);
    // Player_won plays the particle systems of children 0 to 3.
    for (int i = 0; i < 4; ++i) c.child("cards", i, {"ParticleSystem"});
    // counter writes its number to child 1 of the offer. The size is tested first, so that index 1
    // exists when it is read.
    c.rule([](const eng::SceneDesc& d, std::vector<std::string>& errors) {
        d.for_each_object([&](const eng::ObjectDesc& o) {
            if (o.tag != "ADS") return;
            if (o.children.size() < 2 || !o.children[1].component("UiText"))
                errors.push_back(o.file + ": the watch-ad offer '" + o.name + "' needs a UiText on its child 1");
        });
    });
}

}  // namespace game
