// The far end of a path piece: nothing of the piece's line is left standing past the start of
// its ramp, and a praise marker spans the track where the ramp begins.
#include <algorithm>
#include <vector>

#include "game/level/pathmaker.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace PathMakerDll {

void pathmaker::keep_on_piece(eng::GameObject* piece) {
    eng::Transform& pt = piece->transform();
    const float length = pt.local_scale().z;
    if (length <= 0) return;
    const float usable_end = 0.5f - ramp_length;
    std::vector<eng::GameObject*> off;
    for (eng::Transform* c : pt.children()) {
        eng::GameObject* o = c->game_object();
        const bool obstacle = o->compare_tag("Obstacle");
        if (!obstacle && !o->compare_tag("tail")) continue;
        // Half the object's length along the piece, in the piece's local z.
        const float half = obstacle ? c->local_scale().z * 0.5f : c->lossy_scale().z * 0.5f / length;
        if (c->local_position().z + half > usable_end) off.push_back(o);
    }
    // Switched off where they stand (no longer drawn, solid or a pickup), and dropped from the
    // obstacle list that the start-up reads.
    for (eng::GameObject* o : off) {
        _obstacle.erase(std::remove(_obstacle.begin(), _obstacle.end(), o), _obstacle.end());
        o->set_active(false);
    }
}

void pathmaker::place_praise_marker(eng::GameObject* piece) {
    if (!praise_marker) return;
    eng::Transform& pt = piece->transform();
    const eng::Vec3 scale = pt.local_scale();
    if (scale.y <= 0 || scale.z <= 0) return;
    eng::GameObject* marker = scene().instantiate(praise_marker, eng::Vec3{0}, eng::Quat{1, 0, 0, 0}, &pt);
    if (!marker) return;
    // The template gives the marker's world size; the piece's scale is undone here.
    eng::Transform& mt = marker->transform();
    const eng::Vec3 size = mt.local_scale();
    mt.set_local_scale({size.x / scale.x, size.y / scale.y, size.z / scale.z});
    mt.set_local_position({0, 0.5f + size.y * 0.5f / scale.y, 0.5f - ramp_length});
}

}  // namespace PathMakerDll
