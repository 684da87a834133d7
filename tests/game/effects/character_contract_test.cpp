// The character templates carry what the flash, the cosmetics, the steering and the pickups
// look up, and a scene file that lacks any of it is refused with a message that names it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/effects/character_templates.h"
#include "game/register_game.h"
#include "platform/scene_file/scene_contract.h"
#include "platform/scene_file/scene_desc.h"

namespace {

// Loads the scene anew and returns it by value, so a test can damage its copy without affecting
// the next case.
eng::SceneDesc real_scene() {
    // The component types must be registered before the scene is read, because the checks and
    // edits here go by each component's resolved type. It runs again on each call, so registration
    // has to tolerate repetition.
    game::register_game_components();
    return eng::load_scene_desc(std::string(CHAINROLL_SOURCE_DIR) + "/scene/Game.json");
}

std::vector<std::string> check(const eng::SceneDesc& d) {
    eng::SceneContract c;
    game::effects::add_effects_contract(c);
    return c.check(d);
}

// An empty list gives an empty string, so comparing the result with "" both tests for no errors
// and prints the errors there are.
std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (auto& e : v) s += e + "\n";
    return s;
}

// at() throws for an unknown name, so a misspelt template stops the test; operator[] would quietly
// add an empty one.
eng::ObjectDesc& templ(eng::SceneDesc& d, const std::string& name) { return d.templates.at(name); }

void drop_state(eng::ObjectDesc& o, const std::string& state) {
    // Edits the raw scene data of this one object and does not descend into its children, which is
    // why the droid's case passes a child. A component without a resolved type is skipped.
    for (auto& c : o.components)
        if (c.type && c.type->name == "Animator") c.raw["states"].erase(state);
}

struct Breakage {
    const char* name;
    std::function<void(eng::SceneDesc&)> apply;
    const char* message;  // part of the expected error
};

}  // namespace

TEST(CharacterContract, TheScenesTemplatesPass) {
    EXPECT_EQ(joined(check(real_scene())), "");
    int slot = 0;
    for (const char* name : game::effects::character_slots()) EXPECT_TRUE(real_scene().templates.count(name)) << slot++;
}

TEST(CharacterContract, EachMissingPieceIsNamed) {
    const Breakage cases[] = {
        {"no heart beat", [](eng::SceneDesc& d) { drop_state(templ(d, "Char_Heart"), "heart_bit"); }, "heart_bit"},
        {"no cone hop", [](eng::SceneDesc& d) { drop_state(templ(d, "Char_VLC"), "vlc_anim"); }, "vlc_anim"},
        {"no plane bank", [](eng::SceneDesc& d) { drop_state(templ(d, "Char_PlaneToy"), "P_right"); }, "P_right"},
        {"no saucer turn", [](eng::SceneDesc& d) { drop_state(templ(d, "Char_UFO"), "ufo_left"); }, "ufo_left"},
        {"no droid jet", [](eng::SceneDesc& d) { drop_state(templ(d, "Char_Droid").children[1], "jetofdroid"); },
         "child 1 has no animation state \"jetofdroid\""},
        {"droid without its component",
         [](eng::SceneDesc& d) {
             auto& comps = templ(d, "Char_Droid").children[0].components;
             // Removes the component itself and keeps the child object, so the error must come
             // from the missing component and not from a missing child.
             std::erase_if(comps, [](auto& c) { return c.type && c.type->name == "droid"; });
         },
         "droid component"},
        {"plane with five parts", [](eng::SceneDesc& d) { templ(d, "Char_PlaneToy").children.resize(5); },
         "material slot 0"},
        {"rugby ball with three slots",
         [](eng::SceneDesc& d) {
             // Slots count from zero, so this takes away the fourth material. The contains() test
             // keeps components without a material list untouched.
             for (auto& c : templ(d, "Char_Ragbi").children[0].components)
                 if (c.raw.contains("materials")) c.raw["materials"].erase(3);
         },
         "material slot 3"},
        {"no bee", [](eng::SceneDesc& d) { d.templates.erase("Char_Beeball"); }, "Char_Beeball"},
    };
    for (const Breakage& b : cases) {
        // Each case starts from a whole scene, so one breakage cannot hide or cause the error
        // expected of another.
        eng::SceneDesc d = real_scene();
        b.apply(d);
        const std::string errors = joined(check(d));
        // The expected text need only occur somewhere in the errors, since one breakage may lead
        // to several.
        EXPECT_NE(errors.find(b.message), std::string::npos) << b.name << ":\n" << errors;
    }
}
