// Registers the track's components and what the track code looks up in the scene.
#include "game/level/balancer.h"
#include "game/level/body_trash.h"
#include "game/level/burst_ball.h"
#include "game/level/collector.h"
#include "game/level/gate_look.h"
#include "game/level/hoop_counter.h"
#include "game/level/magnet.h"
#include "game/level/parent_finder.h"
#include "game/level/parent_shadow.h"
#include "game/level/pathmaker.h"
#include "game/level/scoreball.h"
#include "game/level/shoot_ball.h"
#include "game/level/track_contract.h"
#include "game/register_game.h"
#include "platform/scene_file/scene_contract.h"

namespace game {

// A component class that the scene file uses needs its reflect call here, because that call is
// what puts its name, fields and operations into the registry.
void register_level_components() {
    PathMakerDll::pathmaker::reflect();
    Balancer::reflect();
    Collector::reflect();
    Magnet::reflect();
    ParentFinder::reflect();
    parent_shadow::reflect();
    body_Trash::reflect();
    ShootBall::reflect();
    Scoreball::reflect();
    GateLook::reflect();
    HoopCounter::reflect();
    BurstBall::reflect();

    // Only the function is handed over here. When the rule runs, it gets a scene description and
    // adds its findings to an error list.
    eng::scene_contract().rule(check_track_templates);
}

}  // namespace game
