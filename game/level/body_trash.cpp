#include "game/level/body_trash.h"

#include "game/chain/path_generator.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/scene.h"

namespace game {

// While bouncing every frame asks for a spawn 0.2 s later; each spawn cancels the calls still
// waiting, so the trail gets one piece about every 0.2 s.
void body_Trash::update() {
    auto* pg = PathgeneratorNS::PathGenerator::alter_addpath;
    if (pg && pg->Bounce_bool) invoke("path_track", 0.2f);
}

void body_Trash::path_track() {
    if (_forevermoveballPrf) {
        eng::GameObject* o = scene().instantiate(_forevermoveballPrf, transform().position(), eng::Quat{1, 0, 0, 0});
        o->transform().set_local_scale(eng::Vec3{0.01f});
    }
    cancel_invokes();
}

void body_Trash::reflect() {
    eng::registry()
        .add<body_Trash>("body_Trash")
        .field("_forevermoveballPrf", &body_Trash::_forevermoveballPrf)
        .op("path_track", &body_Trash::path_track);
}

}  // namespace game
