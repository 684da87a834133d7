// The gameplay component's creation, its per-frame and per-step work, and the chain itself.
#include "game/chain/path_generator.h"

#include <string>

#include "game/chain/scene_parts.h"
#include "game/level/pathmaker.h"
#include "game/player/player.h"
#include "game/state/pref_keys.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/reflect.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/core/time.h"
#include "platform/net/http_get.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace PathgeneratorNS {

using PathMakerDll::pathmaker;

PathGenerator* PathGenerator::alter_addpath = nullptr;

PathGenerator::PathGenerator()
    : Explosion_ball_Sze{eng::Vec3{0.05f}, eng::Vec3{0.07f}, eng::Vec3{0.09f}, eng::Vec3{0.1f}} {}

PathGenerator::~PathGenerator() = default;

// The two tables run in parallel: the same index holds the same colour in both, except index 3,
// where only the green part differs (200 and 224). That is why awake draws two different indices.
void PathGenerator::ColorOfPathObstacke() {
    PathColor = {eng::Color32{230, 32, 32, 255}, eng::Color32{49, 87, 241, 255}, eng::Color32{174, 14, 224, 255},
                 eng::Color32{143, 200, 64, 255}, eng::Color32{80, 80, 80, 255}};
    obstacleColor = {eng::Color32{230, 32, 32, 255}, eng::Color32{49, 87, 241, 255}, eng::Color32{174, 14, 224, 255},
                     eng::Color32{143, 224, 64, 255}, eng::Color32{80, 80, 80, 255}};
}

// Builds the run's starting state from the saved preferences. The chain begins with the head
// alone, and Bodies[0] must stay the head, since the follow step and the catch volume both rely on
// it.
void PathGenerator::awake() {
    deactive_raycast = false;
    alter_addpath = this;
    bounceMode = 0;
    Bodies.clear();
    Bodies.push_back(game_object());
    Distance = 1;

    ColorOfPathObstacke();

    const int level = eng::prefs().get_int(game::keys::cur_lvl_txt);
    const bool tutorial = eng::prefs().get_int(game::keys::third_slide) == 0;
    const SpeedRow row = speed_row(level, tutorial);
    ShiftSpeed = row.shift_speed;
    collector_rotate_speed = row.rotate_speed;
    if (AirSpeed) {
        AirSpeed->set_simulation_speed(row.air_speed);
        // Read back from the particle system, so the field holds the speed actually in force
        // there.
        airSpeed_simulationspeed = AirSpeed->simulation_speed();
    } else {
        airSpeed_simulationspeed = row.air_speed;
    }

    bounceSpeed = 6;

    // A path colour and an obstacle colour of different indices, with no drift pending.
    int p = 0, o = 0;
    // A draw such as 2 and 2 is thrown away and repeated, because obstacles would then be hard to
    // tell from the track.
    do {
        p = eng::rng().range(0, 5);
        o = eng::rng().range(0, 5);
    } while (p == o);
    // Current and target colour start equal, so colour_drift changes nothing until a different
    // target is set.
    LerpedColor_pth_cltr = LerpedColor_pth_cltr1 = PathColor[static_cast<size_t>(p)];
    LerpedColor_obst_mat1 = LerpedColor_obst_mat2 = obstacleColor[static_cast<size_t>(o)];

    CollectorPrfCnt = 1;

    best_Record = eng::prefs().get_int(game::keys::bestrec);
    // The score continues from the stored one, not from zero.
    Score_record = eng::prefs().get_int(game::keys::cur_rec);
    // With no score and no total yet, the start screen keeps the texts it has in the scene.
    if (Score_record > 0 || best_Record >= 1) {
        set_text(Tap_TP_best_Score, "Total: " + std::to_string(best_Record));
        set_text(Tap_TP_currnet_Score, std::to_string(Score_record));
    }

    // Has to come before the floating score is set up below, because it creates
    // plus_score_txtmesh.
    cache_lookups();
    if (plus_score_txtmesh) {
        plus_score_txtmesh->set_color(eng::Color::white());
        plus_score_txtmesh->set_text("+1");
    }

    amount_ball_recive = 15;

    if (!tutorial) {
        if (cur_lvl_txt_obj) cur_lvl_txt_obj->set_text(std::to_string(level));
        if (nxt_lvl_txt_obj) nxt_lvl_txt_obj->set_text(std::to_string(eng::prefs().get_int(game::keys::nxt_lvl_txt)));
    } else {
        // The tutorial shows and stores levels 1 and 2 whatever was saved before. The speeds above
        // were already chosen by the tutorial flag, so this late write does not affect them.
        if (cur_lvl_txt_obj) cur_lvl_txt_obj->set_text("1");
        if (nxt_lvl_txt_obj) nxt_lvl_txt_obj->set_text("2");
        eng::prefs().set_int(game::keys::cur_lvl_txt, 1);
        eng::prefs().set_int(game::keys::nxt_lvl_txt, 2);
    }

    // Chain balls overlap the ball ahead of them by design: they must not push each other or
    // the head, only rest on the track and pass through the hoops.
    if (auto* world = eng::service<eng::PhysicsWorld>()) {
        world->set_layer_collision(k_chain_layer, k_chain_layer, false);
        world->set_layer_collision(k_chain_layer, game_object()->layer(), false);
    }
}

// Resolves components once, so that later code can use the stored pointers. A scene object that is
// not set is skipped and its pointers stay null, so users of these fields must check them.
void PathGenerator::cache_lookups() {
    if (emoji) {
        emoji_animator = emoji->get_component<eng::Animator>();
        emoji_rect = emoji->get_component<eng::UiRect>();
        emoji_img = emoji->get_component<eng::UiImage>();
        emoji_canvas = emoji->get_component<eng::UiGroup>();
        if (eng::GameObject* c = emoji->child(0)) emoji_txt = c->get_component<eng::UiText>();
    }
    if (Score_anim) {
        score_anim_comp = Score_anim->get_component<eng::Animator>();
        score_anim_txt = Score_anim->get_component<eng::UiText>();
    }
    if (Retry_best_Score_txt) retry_best_reco_txt = Retry_best_Score_txt->get_component<eng::UiText>();
    if (Retry_current_Score_txt) retry_current_reco_txt = Retry_current_Score_txt->get_component<eng::UiText>();
    jump_audio = sound_named(scene(), "Jump");
    ball_explotion_audio = sound_named(scene(), "Ball_explotion");
    gate_audio = sound_named(scene(), "Gate");
    ball_rend = game_object()->get_component<eng::Renderer>();

    // The floating score's text lives on a hidden text object of our own: each pickup copies
    // it into the spawned copy, as if the template itself carried it.
    if (!score_carrier_) {
        score_carrier_ = scene().create_object("floting_Score_txt (text)");
        plus_score_txtmesh = score_carrier_->add_component<eng::TextMesh>();
        // Disabled so the carrier itself is not drawn; it only holds the text and colour for the
        // copies.
        plus_score_txtmesh->set_enabled(false);
    }
}

void PathGenerator::start() {
    // The watch-ad offer stays hidden until the connectivity request has completed.
    watchadd = scene().find_first_with_tag("ADS");
    if (watchadd) watchadd->set_active(false);
    NumAddToShow = 8;
    if (watchadd) set_text(watchadd->child(1), std::to_string(NumAddToShow));
    start_routine(checkInternetConnection());
}

// Polls the request once per frame without blocking the game. The request is held in a member, so
// it outlives the single frames of this routine.
eng::Routine PathGenerator::checkInternetConnection() {
    connectivity_ = std::make_shared<eng::HttpGet>(connectivity_url, connectivity_timeout);
    while (!connectivity_->done()) co_await eng::next_frame();
    // Success or failure alike: only the completion matters.
    if (watchadd && watchadd->alive()) watchadd->set_active(true);
}

// Works by polling flags: a routine is started again in every frame in which its flag is still
// set, so several copies can run side by side. Code that sets one of these flags also decides how
// many are started.
void PathGenerator::update() {
    if (OpenTGate) start_routine(Open_THe_Gate());
    if (red_head) start_routine(colorlerpball_head());
    if (Bounce_bool) {
        game::Player* p = game::Player::Player_alter;
        // Overwrites the whole velocity in each airborne frame, so gravity cannot build up and the
        // ball keeps rising at 0.8 units per second.
        if (p && p->ball_palyer_rig) p->ball_palyer_rig->set_velocity({0, 0.8f, 0});
        start_routine(MakeFalseToMove(Distance));
        airborne_ray_cast();
    }
    colour_drift();
}

void PathGenerator::late_update() {
    if (move_loser_cam) start_routine(camera_lose());
}

// The order matters: the head is put back in its place first, so the followers in follow_step aim
// at its corrected position and velocity. The finish push adds its force in each step and works
// only because the hold lets go once LevelFinished is set.
void PathGenerator::fixed_update() {
    hold_head_on_track();
    check_pending_take_off();
    follow_step();
    if (LevelFinished)
        if (auto* rb = get_component<eng::Rigidbody>()) rb->add_force(transform().forward() * 50.f);
    Icollector_gate();
}

void PathGenerator::hold_head_on_track() {
    // The track moves, not the ball: whatever pushes the head along the track (an obstacle
    // sliding into it, a ramp) must not carry it away from its place. Only steering moves
    // it sideways; gravity and the airborne lift move it up and down. After the finish the
    // forward push takes over.
    if (LevelFinished || !hold_head_z) return;
    auto* rb = get_component<eng::Rigidbody>();
    // A kinematic head is moved by other code, so it is left alone.
    if (!rb || rb->is_kinematic()) return;
    eng::Vec3 pos = transform().position();
    if (pos.z != head_track_z) transform().set_position({pos.x, pos.y, head_track_z});
    eng::Vec3 v = rb->velocity();
    // Only the vertical speed survives. Sideways velocity is dropped as well, so while the hold is
    // on, steering has to move the position and cannot work through the rigid body's velocity.
    if (v.x != 0 || v.z != 0) rb->set_velocity({0, v.y, 0});
}

// Goes from the front of the chain to its end, so each ball aims at one that has already moved in
// this step and a turn of the head travels down the whole chain at once. Going backwards would
// delay it by one step per ball.
void PathGenerator::follow_step() {
    if (Bodies.size() < 2) return;
    const float dt = eng::time().fixed_delta_time();
    // Read once per step: a change of the tutorial flag takes effect at the next step.
    const bool tutorial = eng::prefs().get_int(game::keys::third_slide) == 0;
    for (size_t i = 1; i < Bodies.size(); ++i) {
        head = &Bodies[i - 1]->transform();
        body = &Bodies[i]->transform();
        const eng::Vec3 body_local = body->local_position();
        const eng::Vec3 head_local = head->local_position();
        DistanceValue = eng::distance(body_local, head_local);
        // The share of the remaining gap closed in this step: with a step of 0.02 s and a track
        // speed of 7 it is 0.02 * 12 = 0.24, or 0.34 in the tutorial, so the chain follows more
        // tightly there.
        Timer = dt * (ShiftSpeed + (tutorial ? 10.f : 5.f));
        // For steps below 0.3 s pingpong returns the step itself, so 0.02 s at a bounceSpeed of 6
        // blends 0.12 of the way to the velocity of the ball ahead.
        VelocityTimer = eng::pingpong(dt, 0.3f) * bounceSpeed;
        // Beyond MinDis a ball is no longer pulled or turned, though its velocity is still blended
        // below. The default of 0 would pull only balls at the very same spot, so the scene has to
        // set a larger value.
        if (DistanceValue <= MinDis) {
            // The target lies 0.12 behind the ball ahead, which sets the spacing of the chain and
            // makes the balls overlap.
            body->set_position(eng::lerp(body_local, {head_local.x, head_local.y, head_local.z - 0.12f}, Timer));
            body->set_rotation(eng::slerp(body->rotation(), head->rotation(), Timer));
        }
        auto* body_rb = Bodies[i]->get_component<eng::Rigidbody>();
        auto* head_rb = Bodies[i - 1]->get_component<eng::Rigidbody>();
        if (body_rb && head_rb)
            body_rb->set_velocity(eng::slerp_vec(body_rb->velocity(), head_rb->velocity(), VelocityTimer));
    }
}

// Adds one ball behind the last. It appears 0.3 back, further than the 0.12 spacing, and
// follow_step then draws it in if that is within MinDis. Nothing is added when there is no
// template or no chain.
void PathGenerator::CreateBall() {
    if (!FlwBall_Instance || Bodies.empty()) return;
    eng::GameObject* last = Bodies.back();
    const eng::Vec3 p = last->transform().position();
    eng::GameObject* ball = scene().instantiate(FlwBall_Instance, {p.x, p.y, p.z - 0.3f}, eng::Quat{1, 0, 0, 0});
    if (!ball) return;
    // This layer is what exempts the ball from collisions with the head and the other chain balls,
    // as set up in awake.
    ball->set_layer(k_chain_layer);
    // A solid, non-kinematic body is needed for the ball to rest on the track and take the
    // velocities that follow_step gives it.
    if (auto* c = ball->get_component<eng::Collider>()) c->set_trigger(false);
    if (auto* rb = ball->get_component<eng::Rigidbody>()) rb->set_kinematic(false);
    // The size is read before the ball is appended, so the first follower is number 1, matching
    // its index in Bodies.
    ball->set_name("followBall " + std::to_string(Bodies.size()));
    if (auto* r = ball->get_component<eng::Renderer>()) r->material()->set_color(AlterColor.to_color());
    Bodies.push_back(ball);
}

// Runs in each fixed step because the front hoop changes as the run goes on. It relies on the
// hoop's child order: children 1 and 2 are its gates, and a missing one gives a null renderer.
void PathGenerator::Icollector_gate() {
    pathmaker* pm = pathmaker::pathmaker_alter;
    if (!pm || pm->collectorlst.empty() || !pm->collectorlst[0]) return;
    eng::GameObject* hoop = pm->collectorlst[0];
    eng::GameObject* gate1 = hoop->child(1);
    eng::GameObject* gate2 = hoop->child(2);
    collector_rend = gate1 ? gate1->get_component<eng::Renderer>() : nullptr;
    colletctor_rend1 = gate2 ? gate2->get_component<eng::Renderer>() : nullptr;
}

void PathGenerator::colour_drift() {
    pathmaker* pm = pathmaker::pathmaker_alter;
    // Without the path material no colour drifts at all; the other three materials are optional.
    if (!pm || !pm->path_mat_color) return;
    // For frames shorter than 10 s this is just the frame time, so at 60 frames per second each
    // colour covers about 1/60 of its remaining distance per frame, fast at first and then ever
    // slower.
    const float f = eng::pingpong(eng::time().delta_time(), 10.f);
    LerpedColor_pth_cltr = eng::lerp(LerpedColor_pth_cltr, LerpedColor_pth_cltr1, f);
    LerpedColor_obst_mat1 = eng::lerp(LerpedColor_obst_mat1, LerpedColor_obst_mat2, f);
    const eng::Color path = LerpedColor_pth_cltr.to_color();
    const eng::Color obstacle = LerpedColor_obst_mat1.to_color();
    pm->path_mat_color->set_color(path);
    if (pm->collector_mat_color) pm->collector_mat_color->set_color(path);
    if (pm->collector_mat_color_obstacle) pm->collector_mat_color_obstacle->set_color(obstacle);
    if (pm->obstacle_mat_color) pm->obstacle_mat_color->set_color(obstacle);
}

eng::GameObject* PathGenerator::hoop_after(eng::GameObject* piece) const {
    pathmaker* pm = pathmaker::pathmaker_alter;
    if (!pm || !piece) return nullptr;
    // piece_hoop is matched to _path by index and may be shorter: with five pieces and three
    // entries, the piece at index 4 yields nullptr, the same answer as for an unknown piece.
    for (size_t i = 0; i < pm->_path.size(); ++i)
        if (pm->_path[i] == piece) return i < pm->piece_hoop.size() ? pm->piece_hoop[i] : nullptr;
    return nullptr;
}

}  // namespace PathgeneratorNS

// The quoted names are the keys by which scene data reaches the members, so changing one breaks
// scenes that use it. Values that awake computes, such as ShiftSpeed, are not listed, since a
// scene value would be overwritten.
void PathgeneratorNS::PathGenerator::reflect() {
    eng::registry()
        .add<PathGenerator>("PathGenerator")
        .field("Bounce_bool", &PathGenerator::Bounce_bool)
        .field("OpenTGate", &PathGenerator::OpenTGate)
        .field("LevelFinished", &PathGenerator::LevelFinished)
        .field("move_loser_cam", &PathGenerator::move_loser_cam)
        .field("FlwBall_Instance", &PathGenerator::FlwBall_Instance)
        .field("ExppBall", &PathGenerator::ExppBall)
        .field("MinDis", &PathGenerator::MinDis)
        .field("Score_anim", &PathGenerator::Score_anim)
        .field("Pluse_Socre", &PathGenerator::Pluse_Socre)
        .field("Retry_menu", &PathGenerator::Retry_menu)
        .field("CompeleteLevel", &PathGenerator::CompeleteLevel)
        .field("Main_camera_to_right", &PathGenerator::Main_camera_to_right)
        .field("floting_Score_txt", &PathGenerator::floting_Score_txt)
        .field("Retry_best_Score_txt", &PathGenerator::Retry_best_Score_txt)
        .field("Retry_current_Score_txt", &PathGenerator::Retry_current_Score_txt)
        .field("Tap_TP_currnet_Score", &PathGenerator::Tap_TP_currnet_Score)
        .field("Tap_TP_best_Score", &PathGenerator::Tap_TP_best_Score)
        .field("Ball_gain", &PathGenerator::Ball_gain)
        .field("emoji", &PathGenerator::emoji)
        .field("emojies", &PathGenerator::emojies)
        .field("Speed_line", &PathGenerator::Speed_line)
        .field("CollisionEffect", &PathGenerator::CollisionEffect)
        .field("AirSpeed", &PathGenerator::AirSpeed)
        .field("crown_particle_score", &PathGenerator::crown_particle_score)
        .field("cur_lvl_txt_obj", &PathGenerator::cur_lvl_txt_obj)
        .field("nxt_lvl_txt_obj", &PathGenerator::nxt_lvl_txt_obj)
        .field("Compelet_best_rec", &PathGenerator::Compelet_best_rec)
        .field("connectivity_url", &PathGenerator::connectivity_url)
        .field("connectivity_timeout", &PathGenerator::connectivity_timeout)
        .field("hold_head_z", &PathGenerator::hold_head_z)
        .field("head_track_z", &PathGenerator::head_track_z)
        .op("CreateBall", &PathGenerator::CreateBall)
        .op("Icollector_gate", &PathGenerator::Icollector_gate)
        .op("BurnScore_ball", &PathGenerator::BurnScore_ball)
        .op("Player_won", &PathGenerator::Player_won)
        .op("ShowInterstitialAd", &PathGenerator::ShowInterstitialAd);
}
