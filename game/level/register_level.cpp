// Registers the track's components and what the track code looks up in the scene.
#include "game/level/balancer.h"
#include "game/level/body_trash.h"
#include "game/level/burst_ball.h"
#include "game/level/collector.h"
#include "game/level/gate_look.h"
#include "game/level/magnet.h"
#include "game/level/parent_finder.h"
#include "game/level/parent_shadow.h"
#include "game/level/pathmaker.h"
#include "game/level/scoreball.h"
#include "game/level/shoot_ball.h"
#include "game/level/track_contract.h"
#include "game/register_game.h"
#include "platform/core/reflect.h"
#include "platform/scene_file/scene_contract.h"

namespace game {

// Ties the string names to component types, their settable fields and their callable ops. The
// strings are separate from the C++ identifiers, so renaming a member does not rename its entry.
void register_level_components() {
    using eng::registry;
    using PathMakerDll::pathmaker;

    // _zDirection and _yDirection place the first piece, while MakePaths overwrites _xPoint,
    // rnd_gate and Number_of_path before using them. Once the tutorial is done, the piece count is
    // drawn from NumberOfPath. The op reaches MakePaths without the built_ check in on_enable, so
    // calling it on a finished track appends another set of pieces.
    registry()
        .add<pathmaker>("pathmaker")
        .field("_pathSizeList", &pathmaker::_pathSizeList)
        .field("rnd_xpos_maker", &pathmaker::rnd_xpos_maker)
        .field("NumberOfPath", &pathmaker::NumberOfPath)
        .field("PrefabPath", &pathmaker::PrefabPath)
        .field("PrefabObstacle", &pathmaker::PrefabObstacle)
        .field("collector", &pathmaker::collector)
        .field("Install_Ball", &pathmaker::Install_Ball)
        .field("_zDirection", &pathmaker::_zDirection)
        .field("_yDirection", &pathmaker::_yDirection)
        .field("_xPoint", &pathmaker::_xPoint)
        .field("_zPoint", &pathmaker::_zPoint)
        .field("b_zPoint", &pathmaker::b_zPoint)
        .field("lOfObstDistance", &pathmaker::lOfObstDistance)
        .field("rnd_gate", &pathmaker::rnd_gate)
        .field("Number_of_path", &pathmaker::Number_of_path)
        .field("loading_panel", &pathmaker::loading_panel)
        .field("ball_color", &pathmaker::ball_color)
        .field("Finishpoint", &pathmaker::Finishpoint)
        .op("MakePaths", &pathmaker::MakePaths);

    registry().add<Balancer>("Balancer").field("ParentName", &Balancer::ParentName);

    // awake sets expo_bool to true, replacing any value given earlier. rotation_deg is read there
    // too, so a change after awake does not turn the hoop.
    registry()
        .add<Collector>("Collector")
        .field("Littleball", &Collector::Littleball)
        .field("littlballsze", &Collector::littlballsze)
        .field("rotation_deg", &Collector::rotation_deg)
        .field("expo_bool", &Collector::expo_bool);

    // Both default to 0, so the pull has no radius until distance is set.
    registry().add<Magnet>("Magnet").field("distance", &Magnet::distance).field("layerint", &Magnet::layerint);
    registry().add<ParentFinder>("ParentFinder");
    registry().add<parent_shadow>("parent_shadow");
    // The op name must equal the string body_Trash::update passes to invoke; change the two
    // together.
    registry()
        .add<body_Trash>("body_Trash")
        .field("_forevermoveballPrf", &body_Trash::_forevermoveballPrf)
        .op("path_track", &body_Trash::path_track);
    registry().add<ShootBall>("ShootBall").op("OnObjectSpwan", &ShootBall::OnObjectSpwan);
    registry()
        .add<Scoreball>("Scoreball")
        .field("prefab_ball", &Scoreball::prefab_ball)
        .op("CreateBall", &Scoreball::CreateBall);
    registry().add<GateLook>("GateLook");
    // The speeds and base_velocity are read once in start, so they must be set before it runs;
    // gravity is read every frame.
    registry()
        .add<BurstBall>("BurstBall")
        .field("speed_min", &BurstBall::speed_min)
        .field("speed_max", &BurstBall::speed_max)
        .field("lifetime", &BurstBall::lifetime)
        .field("gravity", &BurstBall::gravity)
        .field("base_velocity", &BurstBall::base_velocity);

    // Passes the function itself as a rule; it is not called on this line.
    eng::scene_contract().rule(check_track_templates);
}

}  // namespace game
