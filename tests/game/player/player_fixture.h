// A small world for the steering component: a head ball, a "Player" object, a main camera, two
// path pieces and a turned hoop, with stand-in menu, gameplay and builder components holding
// the fields the steering reads. Frames run the scene's passes in the engine's order.
#pragma once
#include <functional>
#include <string>

#include "game/chain/path_generator.h"
#include "game/level/pathmaker.h"
#include "game/menu/menu_ui.h"
#include "game/player/player.h"
#include "game/register_game.h"
#include "platform/core/scene.h"
#include "platform/core/scene_frame.h"
#include "platform/core/run_state.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"

namespace test {

struct PlayerWorld {
    eng::Scene scene;
    eng::GameObject* ball = nullptr;
    eng::GameObject* camera_obj = nullptr;
    eng::GameObject* piece0 = nullptr;
    eng::GameObject* piece1 = nullptr;
    eng::GameObject* hoop = nullptr;
    game::Player* player = nullptr;
    eng::SceneFrame scene_frame;  // the engine's frame, without physics, animation or drawing
    // Stand-ins: never attached, so their own life cycle never runs.
    game::Menu_Ui menu;
    PathGenerator gen;
    PathMakerDll::pathmaker builder;

    explicit PlayerWorld(int character_index = 1) {
        game::register_game_components();  // the delayed call "ballpos" goes by name
        eng::run_state().reset();
        eng::prefs().open("");  // in memory only
        eng::prefs().set_int("ch_indx", character_index);

        game::Menu_Ui::menu_ui_alter = &menu;
        PathGenerator::alter_addpath = &gen;
        PathMakerDll::pathmaker::pathmaker_alter = &builder;
        gen.ShiftSpeed = 10;

        camera_obj = scene.create_object("Main Camera");
        camera_obj->set_tag("MainCamera");
        camera_obj->add_component<eng::Camera>();
        camera_obj->transform().set_position({0, 21.5f, -25});

        ball = scene.create_object("HeadBall");
        ball->transform().set_position({0.3f, 20.075f, -19.9f});

        piece0 = scene.create_object("Path0");
        piece0->transform().set_position({0, 0, 0});
        piece1 = scene.create_object("Path1");
        piece1->transform().set_position({0, -1, 75});
        hoop = scene.create_object("Collector0");
        hoop->transform().set_position({0, 0, 40});
        hoop->transform().set_euler_angles({0, 180, 90});
        builder._path = {piece0, piece1};
        builder.collectorlst = {hoop};

        eng::GameObject* p = scene.create_object("Player");
        player = p->add_component<game::Player>();
        player->BallPlayer = ball;
        player->TranslateSpeed = 2;
        player->camera_Up_look = 21.5f;
        player->MoveBallLeftRight = 2;
    }
    ~PlayerWorld() {
        scene.clear();
        game::Menu_Ui::menu_ui_alter = nullptr;
        PathGenerator::alter_addpath = nullptr;
        PathMakerDll::pathmaker::pathmaker_alter = nullptr;
        eng::input().clear();
    }

    // One frame in the engine's order; touches given here happen in this frame's events.
    void frame(float dt = 1.f / 60.f, const std::function<void()>& touches = {}) {
        eng::input().begin_frame();
        if (touches) touches();
        scene_frame.run(scene, dt);
    }
    void frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) frame(dt);
    }
    // Starts the run as the menu does, with the camera following.
    void start_run() {
        menu.StartgameBool = true;
        player->AllowToRoll = true;
        player->Camfix = false;
    }
    float ball_x() const { return ball->transform().position().x; }
};

}  // namespace test
