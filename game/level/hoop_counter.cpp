#include "game/level/hoop_counter.h"

#include "game/chain/path_generator.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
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
    // Only a hoop still ahead of the head ball shows it (one passed sweeps by the camera), and
    // only while the run is on.
    const bool ahead = !g->run_over() && !g->Bodies.empty() && g->Bodies[0] &&
                       hoop->transform().position().z > g->Bodies[0]->transform().position().z;
    if (text->enabled() != ahead) text->set_enabled(ahead);
}

void HoopCounter::reflect() {
    eng::registry()
        .add<HoopCounter>("HoopCounter")
        .field("offset", &HoopCounter::offset)
        .field("short_color", &HoopCounter::short_color)
        .field("enough_color", &HoopCounter::enough_color);
}

}  // namespace game
