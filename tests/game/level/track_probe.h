// Helpers for the track tests: read the built level back from the level builder.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "game/level/pathmaker.h"
#include "platform/core/game_object.h"
#include "platform/render/renderer.h"

namespace track_test {

// Stored progress for a track test. A total above 0 and the first-play flag keep the menu from
// rewriting its flags at every load, which makes each load a few fsyncs instead of forty.
inline std::map<std::string, int> progress(int third_slide, int level, int total = 50) {
    return {{"third_slide", third_slide}, {"cur_lvl_txt", level}, {"bestrec", total}, {"frsply", 1}};
}

inline PathMakerDll::pathmaker& builder() { return *PathMakerDll::pathmaker::pathmaker_alter; }

// The obstacles spawned on one piece, in spawn order: the piece's children tagged "Obstacle",
// also those switched off past the ramp's start and those a balancer is removing (until the
// end of that frame).
inline std::vector<eng::GameObject*> obstacles_of(eng::GameObject* piece) {
    std::vector<eng::GameObject*> out;
    for (eng::Transform* c : piece->transform().children())
        if (c->game_object()->compare_tag("Obstacle")) out.push_back(c->game_object());
    return out;
}

inline bool renderer_on(eng::GameObject* o) {
    auto* r = o ? o->get_component<eng::Renderer>() : nullptr;
    return r && r->enabled();
}

// Which gate the builder showed on a hoop: 1, 2, or 0 when neither or both.
inline int shown_gate(eng::GameObject* hoop) {
    bool g1 = renderer_on(hoop->child(1)), g2 = renderer_on(hoop->child(2));
    return g1 == g2 ? 0 : (g1 ? 1 : 2);
}

}  // namespace track_test
