// Solid contacts of the head ball: landing on a path piece, taking off from one, obstacles
// and collector hoops.
#include <algorithm>

#include "game/chain/path_generator.h"
#include "game/services/vibration.h"
#include "game/chain/scene_parts.h"
#include "game/effects/droid.h"
#include "game/level/pathmaker.h"
#include "game/player/player.h"
#include "game/state/character_index.h"
#include "game/state/pref_keys.h"
#include "game/state/stored_count.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/prefs/prefs.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_text.h"

namespace PathgeneratorNS {

using PathMakerDll::pathmaker;

namespace {

// Needs both the stored character choice and at least one child under the head, because take_off
// also turns a part below child 0 when this holds.
bool is_droid_installed(eng::GameObject* head) {
    return head->child_count() >= 1 && eng::prefs().get_int(game::keys::ch_indx) == game::character::k_droid;
}

// Accepts null, so arm_gate can pass on gate children without checking them.
void enable_colliders(eng::GameObject* obj) {
    if (!obj) return;
    for (eng::Collider* c : obj->get_components<eng::Collider>()) c->set_enabled(true);
}

}  // namespace

// bounceMode carries the jump cycle: take_off sets 1, landing sets 2, and Handlethegame sets 0
// again 1.5 s later. Touching a piece in mode 0 or 2 is therefore no landing, and only mode 0 lets
// on_collision_exit begin a take-off.
void PathGenerator::on_collision_enter(const eng::Collision& c) {
    eng::GameObject* other = c.other;
    if (!other) return;
    if (other->compare_tag("Touch") && other == pending_take_off_) pending_take_off_ = nullptr;  // back on it
    if (other->compare_tag("Touch") && bounceMode == 1) landing();
    if (other->compare_tag("Obstacle")) {
        if (watchadd && watchadd->active_self()) start_routine(counter(1));
        // A count of 1 is the end of the chain, with no follower left to burn. With two or more,
        // the contact itself is survived and on_collision_stay schedules burns instead.
        if (Bodies.size() == 1) lose_run(LossForm::Contact, "hit an obstacle with no ball left");
    }
    if (other->compare_tag("Collector")) hoop_hit(LossForm::Contact, "hit a hoop");
}

void PathGenerator::on_collision_exit(const eng::Collision& c) {
    eng::GameObject* other = c.other;
    if (!other || !other->compare_tag("Touch") || bounceMode != 0) return;
    // Only rolling off the far end is a take-off. An obstacle sliding into the ball can lift it
    // off the piece for a moment; taking off there would drop the piece from under it, so the
    // take-off waits until the ball is past the piece's end (or lands on it again).
    if (still_over(other)) {
        // The piece is remembered until check_pending_take_off finishes or drops the jump, or
        // until a new contact with the same piece clears it.
        pending_take_off_ = other;
        return;
    }
    take_off(other);
}

void PathGenerator::hoop_hit(LossForm form, const char* why) {
    // A second hoop part touched in the same step, or the ray cast after the contact, ends
    // nothing more and schedules no second advertisement.
    if (run_over()) return;
    if (watchadd) watchadd->set_active(false);
    invoke("ShowInterstitialAd", 3);
    lose_run(form, why);
}

// Takes the z scale as the piece's length. A piece centred at z 100 with length 20 ends at 110, so
// the limit is 108: a ball at 107 is still over it, a ball at 108 is not.
bool PathGenerator::still_over(eng::GameObject* piece) const {
    const eng::Transform& t = piece->transform();
    const float length = t.lossy_scale().z;
    const float far_end = t.position().z + length * 0.5f;
    // The last tenth of a piece holds its ramp: leaving contact there is the take-off.
    return transform().position().z < far_end - 0.1f * length;
}

void PathGenerator::check_pending_take_off() {
    eng::GameObject* piece = pending_take_off_;
    if (!piece) return;
    // A jump already under way, or a piece that has been switched off, makes the postponed
    // take-off stale. Going on would run take_off a second time for one departure.
    if (bounceMode != 0 || !piece->active_in_hierarchy()) {
        pending_take_off_ = nullptr;
        return;
    }
    if (still_over(piece)) return;
    pending_take_off_ = nullptr;
    take_off(piece);
}

void PathGenerator::landing() {
    game::Player* p = game::Player::Player_alter;
    if (p) {
        p->Camfix = false;
        if (p->ball_player_coll) p->ball_player_coll->set_radius(0.6f);
        p->right_amount = 0.24f;
        p->left_amount = -0.24f;
    }
    // Mode 2 blocks take-offs until Handlethegame has waited, so a small hop just after touchdown
    // does not switch off the piece the ball landed on.
    bounceMode = 2;
    if (p) p->TranslateSpeed = 2;
    // Brings back the speed that take_off put aside, and has to come before the increase below.
    // The next take_off saves the raised value, so the gain builds up from jump to jump.
    ShiftSpeed = savedSpeed;
    if (AirSpeed) {
        AirSpeed->set_simulation_speed(airSpeed_simulationspeed);
        AirSpeed->set_emission_rate_over_time(3);
    }
    if (ShiftSpeed < 21) {
        // Slow runs gain faster: 8 becomes 8.5, while 12 becomes 12.13. The limit is tested before
        // adding, so 20.95 still rises to 21.08 and then stays there.
        const float inc = ShiftSpeed > 10 ? 0.13f : 0.5f;
        ShiftSpeed += inc;
        if (AirSpeed) AirSpeed->set_simulation_speed(AirSpeed->simulation_speed() + inc);
    }
    start_routine(Handlethegame(1.5f));
    // take_off tests the same condition to open the gate, so the count may only start again here,
    // after the flight. Resetting it earlier would keep the gate shut.
    if (CollectorPrfCnt >= amount_ball_recive) {
        CollectorPrfCnt = 1;
        bounceSpeed = 6;
    }
    // Undoes the pitch that pickup raises with each ball.
    if (Ball_gain) Ball_gain->set_pitch(1);
    if (emoji_animator) emoji_animator->rebind();
    if (p && is_droid_installed(game_object())) {
        if (p->DroidComponent) p->DroidComponent->set_enabled(true);
        if (p->Plr_ball_child_anim_1) p->Plr_ball_child_anim_1->rebind();
        if (p->Plr_ball_child_anim) p->Plr_ball_child_anim->play("jetofdroid");
    }
    if (score_anim_txt) score_anim_txt->set_color({0.04f, 0.055f, 0.055f, 0.93f});
    if (CollisionEffect) {
        CollisionEffect->transform().set_position(transform().position());
        CollisionEffect->play();
    }
}

// Switches on the colliders of one gate only. Child 1 of the hoop is used when its renderer is
// enabled, otherwise child 2, where the middle child is left as it is.
void PathGenerator::arm_gate(eng::GameObject* hoop) {
    if (!hoop) return;
    eng::GameObject* gate1 = hoop->child(1);
    eng::GameObject* gate2 = hoop->child(2);
    auto* r1 = gate1 ? gate1->get_component<eng::Renderer>() : nullptr;
    if (r1 && r1->enabled()) {
        enable_colliders(gate1->child(0));
        enable_colliders(gate1->child(1));
        enable_colliders(gate1->child(2));
    } else if (gate2) {
        enable_colliders(gate2->child(0));
        enable_colliders(gate2->child(2));
    }
}

void PathGenerator::take_off(eng::GameObject* piece) {
    game::Player* p = game::Player::Player_alter;
    if (p) p->Camfix = true;

    pathmaker* pm = pathmaker::pathmaker_alter;
    const bool is_path = pm && std::find(pm->_path.begin(), pm->_path.end(), piece) != pm->_path.end();
    if (is_path) arm_gate(hoop_after(piece));

    if (p) {
        p->right_amount = 0.3f;
        p->left_amount = -0.3f;
        if (p->ball_player_coll) p->ball_player_coll->set_radius(0.5f);
    }
    if (emoji_animator) emoji_animator->rebind();
    // Only the object is switched off. Its name is still read below to recognise the last piece of
    // the path.
    piece->set_active(false);

    if (CollectorPrfCnt >= amount_ball_recive) {
        play_sound(gate_audio);
        game::buzz(game::Buzz::Gate);
        OpenTGate = true;
        start_routine(make_plus_score());
    }

    bounceMode = 1;
    Bounce_bool = true;
    // Must come before the fixed flight speed is written. In the other order landing would restore
    // 22 and the run's own speed would be lost.
    savedSpeed = ShiftSpeed;
    ShiftSpeed = 22;
    if (AirSpeed) {
        AirSpeed->set_simulation_speed(15);
        AirSpeed->set_emission_rate_over_time(10);
    }
    // The longer the chain, the bigger the step: with a count of 5 and a bounceSpeed of 6, the
    // result is 21.
    if (CollectorPrfCnt >= 2) bounceSpeed += static_cast<float>(CollectorPrfCnt + 10);
    if (collector_rotate_speed < 2.5f) collector_rotate_speed += 0.03f;
    if (p) p->TranslateSpeed += 0.3f;

    // The upper bound is excluded, so the indices run from 0 to 4 and both colour lists need five
    // entries. Equal draws fall back to 1 and 2, so path and obstacles never take the same index.
    const int c = eng::rng().range(0, 5);
    const int d = eng::rng().range(0, 5);
    if (c != d) {
        LerpedColor_pth_cltr1 = PathColor[static_cast<size_t>(c)];
        LerpedColor_obst_mat2 = obstacleColor[static_cast<size_t>(d)];
    } else {
        LerpedColor_pth_cltr1 = PathColor[1];
        LerpedColor_obst_mat2 = obstacleColor[2];
    }

    if (p && is_droid_installed(game_object())) {
        if (p->DroidComponent) p->DroidComponent->set_enabled(false);
        if (p->Plr_ball_child_anim_1) p->Plr_ball_child_anim_1->rebind();
        if (eng::GameObject* model = game_object()->child(0))
            if (eng::GameObject* part = model->child(1)) part->transform().set_euler_angles({90, 0, 0});
        if (p->Plr_ball_child_anim_1) {
            p->Plr_ball_child_anim_1->set_speed(1);
            p->Plr_ball_child_anim_1->play("jetofdroid");
        }
    }
    transform().set_rotation(eng::Quat{1, 0, 0, 0});

    // Leaving the last piece finishes the level, with or without a full chain.
    if (pm && !pm->_path.empty() && pm->_path.back() && piece->name() == pm->_path.back()->name()) {
        play_sound(gate_audio);
        OpenTGate = true;
        LevelFinished = true;
        eng::prefs().set_int(game::keys::cur_lvl_txt,
                             game::add_saturated(eng::prefs().get_int(game::keys::cur_lvl_txt), 1));
        // Reads back the value just stored, so the order matters: finishing level 7 stores 8 as
        // the current level and 9 as the next.
        eng::prefs().set_int(game::keys::nxt_lvl_txt,
                             game::add_saturated(eng::prefs().get_int(game::keys::cur_lvl_txt), 1));
        if (AirSpeed) AirSpeed->stop();
        Player_won();
    }
}

eng::Routine PathGenerator::MakeFalseToMove(float time) {
    co_await eng::wait_seconds(time);
    Bounce_bool = false;
}

// Writes mode 0 without checking the current one. That holds because both callers of take_off here
// require mode 0, so no jump can begin during the wait that landing starts.
eng::Routine PathGenerator::Handlethegame(float T) {
    co_await eng::wait_seconds(T);
    bounceMode = 0;
}

}  // namespace PathgeneratorNS
