/*
 * Builds and steps the scene that the effects tests run in. The scene file is turned into
 * templates on first use and then shared by later worlds, while each world gets its own preference
 * file and a reseeded random source. The constructor points process-wide pointers at the world's
 * own members and the destructor clears them, so two worlds must not be alive together. Stepping
 * goes through the frame object, and its animation hook updates the same scene.
 */
#include "tests/game/effects/effects_world.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <stdexcept>

#include "game/effects/character_templates.h"
#include "game/register_game.h"
#include "platform/anim/animation_library.h"
#include "platform/anim/animation_system.h"
#include "platform/core/random.h"
#include "platform/core/services.h"
#include "platform/core/run_state.h"
#include "platform/core/time.h"
#include "platform/prefs/prefs.h"
#include "platform/scene_file/scene_desc.h"

namespace effects_test {

namespace fs = std::filesystem;

eng::SceneBuilder& scene_templates() {
    // The lambda runs on the first call alone. The animation library inside it is static too,
    // because the service registry is handed its address and the templates go on being used after
    // the lambda returns.
    static std::unique_ptr<eng::SceneBuilder> builder = [] {
        game::register_game_components();
        eng::SceneDesc d = eng::load_scene_desc(std::string(CHAINROLL_SOURCE_DIR) + "/scene/Game.json");
        static eng::AnimationLibrary library = eng::AnimationLibrary::from_json(d.animations);
        eng::provide_service<eng::AnimationLibrary>(&library);
        // Only the materials and templates are wanted: a load with no objects makes the materials.
        d.objects.clear();
        auto b = std::make_unique<eng::SceneBuilder>(std::move(d));
        // The scratch scene ends with the lambda; what the load made for later use stays in the
        // builder.
        eng::Scene scratch;
        b->load(scratch);
        return b;
    }();
    return *builder;
}

EffectsWorld::EffectsWorld() {
    static std::atomic<int> counter{0};
    scene_templates();
    // Process id plus counter keeps names apart, both between test processes running side by side
    // and between worlds in one process.
    prefs_path_ = (fs::temp_directory_path() /
                   ("chainroll_effects_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + ".json"))
                      .string();
    fs::remove(prefs_path_);
    eng::prefs().open(prefs_path_);
    eng::run_state().reset();
    eng::rng().seed(7);
    frame_.hooks.animate = [this](float dt) { eng::AnimationSystem::update(scene, dt); };
    game::Menu_Ui::menu_ui_alter = &menu;
    game::Player::Player_alter = &player;
    player.PlayerComponent = &player;
    PathGenerator::alter_addpath = &gameplay;
}

EffectsWorld::~EffectsWorld() {
    scene.clear();
    game::Menu_Ui::menu_ui_alter = nullptr;
    game::Player::Player_alter = nullptr;
    PathGenerator::alter_addpath = nullptr;
    std::error_code ec;
    // The error_code overload reports failure without throwing, which matters in a destructor.
    fs::remove(prefs_path_, ec);
}

void EffectsWorld::step(float dt) { frame_.run(scene, dt); }

// The end time is fixed before the first step. The small tolerance in run_until stops float
// rounding from adding a frame: 0.5 s at 1/60 is 30 steps.
void EffectsWorld::run_for(float seconds, float dt) { run_until(eng::time().time() + seconds, dt); }

void EffectsWorld::run_until(float t, float dt) {
    while (eng::time().time() < t - 1e-5f) step(dt);
}

const eng::Template* EffectsWorld::templ(const std::string& name) const {
    const eng::Template* t = scene_templates().template_named(name);
    if (!t) throw std::runtime_error("no template " + name);
    return t;
}

eng::GameObject* EffectsWorld::spawn(const std::string& name, const eng::Vec3& pos, const eng::Quat& rot,
                                     eng::Transform* parent) {
    return scene.instantiate(templ(name), pos, rot, parent);
}

void EffectsWorld::set_pref(const std::string& key, int value) { eng::prefs().set_int(key, value); }

namespace {
struct Install {
    eng::Vec3 spawn_pos, spawn_rot, local_pos;
    float scale;
};
// The roster's install table by character index (index 1, the plain ball, installs nothing).
const Install k_install[15] = {
    {{0, -0.17f, 0.67f}, {0, 0, 0}, {0, -0.17f, 0.67f}, 0.55f},
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 1},
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0.55f},
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0.55f},
    {{0, 0.3f, 0}, {0, 0, 0}, {0, 0.1f, 0}, 0.3f},
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0.5f},
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 1},
    {{0, 0, 0}, {0, 0, 0}, {0, 0.1f, 0}, 65},
    {{0, 0, 0}, {0, 0, 0}, {0, 0.1f, 0}, 65},
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0.55f},
    {{0, 0, 0}, {0, 0, 180}, {0, 0.2f, 0}, 100},
    {{0, 0, 0}, {-90, 0, 0}, {0, 0.2f, 0}, 1},
    {{0, 0, 0}, {-90, 0, 0}, {0, 0, 0}, 120},
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0.6f},
    {{0, 0, 0}, {0, -90, 0}, {0, 0.3f, 1.5f}, 0.2f},
};
}  // namespace

eng::GameObject* install_character(EffectsWorld& w, eng::GameObject* head, int index) {
    const std::string name = game::effects::character_template(index);
    if (name.empty()) return nullptr;
    // Read only after the empty-name return, so a named index must lie within 0 to 14.
    const Install& in = k_install[index];
    eng::GameObject* model = w.spawn(name, in.spawn_pos, eng::euler(in.spawn_rot));
    model->transform().set_parent(&head->transform(), true);
    // Replaces the position kept from the spawn; of the spawn placement only the rotation lasts,
    // such as index 10's 180 degree roll.
    model->transform().set_local_position(in.local_pos);
    model->transform().set_local_scale(eng::Vec3{in.scale});
    return model;
}

}  // namespace effects_test
