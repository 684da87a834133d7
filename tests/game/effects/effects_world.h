// A small world for the effects tests: a scene stepped by the engine's frame (SceneFrame, with
// animation and without physics or drawing), a
// temporary preference store, the real scene file's templates, and stand-ins for the global
// instances the effects read (menu, player, gameplay component), so each effect is tested on
// its own.
#pragma once
#include <memory>
#include <string>

#include "game/chain/path_generator.h"
#include "game/menu/menu_ui.h"
#include "game/player/player.h"
#include "platform/core/scene.h"
#include "platform/core/scene_frame.h"
#include "platform/scene_file/scene_builder.h"

namespace effects_test {

class EffectsWorld {
public:
    EffectsWorld();
    ~EffectsWorld();
    EffectsWorld(const EffectsWorld&) = delete;
    EffectsWorld& operator=(const EffectsWorld&) = delete;

    eng::Scene scene;
    // Stand-ins reached through menu_ui_alter, Player_alter and alter_addpath. They are not on
    // any object: only their fields are read.
    game::Menu_Ui menu;
    game::Player player;
    PathGenerator gameplay;

    // One frame of dt seconds (fixed steps of 0.02 s from an accumulator, as the engine does).
    void step(float dt = 1.f / 60.f);
    void run_for(float seconds, float dt = 1.f / 60.f);
    // Steps until the game clock reaches t.
    void run_until(float t, float dt = 1.f / 60.f);

    // A template of the real scene file (scene/Game.json and its includes).
    const eng::Template* templ(const std::string& name) const;
    eng::GameObject* spawn(const std::string& name, const eng::Vec3& pos = eng::Vec3{0},
                           const eng::Quat& rot = eng::Quat{1, 0, 0, 0}, eng::Transform* parent = nullptr);

    void set_pref(const std::string& key, int value);

private:
    std::string prefs_path_;
    eng::SceneFrame frame_;  // the engine's frame, with animation, without physics or drawing
};

// The scene file parsed once for all tests (templates are built from it).
eng::SceneBuilder& scene_templates();

// Installs a character template on `head` as the roster does: spawned at the install
// table's spawn position and rotation, made child 0 keeping its world placement, then given
// its local position and scale. Returns the model.
eng::GameObject* install_character(EffectsWorld& w, eng::GameObject* head, int character_index);

}  // namespace effects_test
