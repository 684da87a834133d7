#include "game/level/hoop_counter.h"

#include "game/chain/path_generator.h"
#include "game/player/player.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/render/camera.h"
#include "platform/render/text_mesh.h"

namespace game {

void HoopCounter::refresh() {
    auto* text = get_component<eng::TextMesh>();
    eng::GameObject* hoop = game_object()->parent();
    PathgeneratorNS::PathGenerator* g = PathgeneratorNS::PathGenerator::alter_addpath;
    if (!text || !hoop || !g) return;
    // The numbers the take-off compares: the gate opens when the count reaches the quota.
    const int have = g->CollectorPrfCnt;
    const int need = g->amount_ball_recive;
    text->set_text(text_for(have, need));
    text->set_color(have >= need ? enough_color : short_color);
    transform().set_position(hoop->transform().position() + offset);
    transform().set_rotation(eng::Quat{1, 0, 0, 0});
    // Only while a run is on (on the start screen the first hoop's count would sit on the
    // title), and only for a hoop still ahead of the head ball: one passed sweeps by the camera.
    const Player* player = Player::Player_alter;
    eng::GameObject* head = g->Bodies.empty() ? nullptr : g->Bodies[0];
    bool shown = player && player->AllowToRoll && !g->run_over() && head &&
                 hoop->transform().position().z > head->transform().position().z;
    // Nor when the camera comes nearer the count than the head ball: so near the lens, the count
    // would fill the screen.
    if (shown) {
        if (eng::Camera* cam = eng::Camera::main()) {
            const eng::Vec3 eye = cam->transform().position();
            shown = distance(eye, transform().position()) >= distance(eye, head->transform().position());
        }
    }
    if (text->enabled() != shown) text->set_enabled(shown);
}

void HoopCounter::reflect() {
    eng::registry()
        .add<HoopCounter>("HoopCounter")
        .field("offset", &HoopCounter::offset)
        .field("short_color", &HoopCounter::short_color)
        .field("enough_color", &HoopCounter::enough_color);
}

}  // namespace game
