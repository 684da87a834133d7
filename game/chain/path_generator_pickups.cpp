// Trigger volumes the head ball enters (pickup balls, praise markers), the praise bubble, the
// airborne forward ray cast and the lowering of a gate.
#include <string>

#include "game/chain/path_generator.h"
#include "game/chain/scene_parts.h"
#include "game/level/pathmaker.h"
#include "game/player/player.h"
#include "game/state/character_index.h"
#include "game/state/pref_keys.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/random.h"
#include "platform/core/services.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/prefs.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace PathgeneratorNS {

using PathMakerDll::pathmaker;

// praise_draw returns 1 to n - 1, so n has to be one more than the number of rows in the column: 6
// for the five marker or air rows, 7 for the six pickup rows. A draw beyond the table would leave
// the previous picture and word in place.
void PathGenerator::show_praise(PraiseColumn col, int n, bool move) {
    const int k = praise_draw(n);
    if (move && emoji_rect) {
        const int s = eng::rng().range(0, 2);
        emoji_rect->anchored_position = {s == 0 ? 283.f : -283.f, 471.f};
    }
    // The table may name a picture that the scene's list does not hold, and -1 stands for no row.
    // Both cases keep the current sprite.
    const int picture = praise_picture(col, k);
    if (emoji_img && picture >= 0 && static_cast<size_t>(picture) < emojies.size())
        emoji_img->sprite = emojies[static_cast<size_t>(picture)];
    if (const char* word = praise_word(col, k)) set_text(emoji_txt, word);
    if (emoji_animator) emoji_animator->play("Emoji_emotion");
    play_sound(jump_audio);
}

void PathGenerator::marker_praise(eng::GameObject* marker, PraiseColumn col) {
    // A marker praises once: the ray cast meets it over a few frames before the ball enters
    // it. A lost run earns no praise.
    if (run_over() || marker == praised_marker_) return;
    // Only the latest marker is remembered, which is enough while the ball meets them one after
    // another.
    praised_marker_ = marker;
    show_praise(col, 6, true);
}

void PathGenerator::on_trigger_enter(eng::Collider* other) {
    eng::GameObject* obj = other ? other->game_object() : nullptr;
    if (!obj) return;
    if (obj->compare_tag("emojii")) marker_praise(obj, PraiseColumn::Marker);
    if (obj->compare_tag("tail")) pickup(obj);
}

// Takes one ball into the chain: its colour and place are recorded, the score and count go up, and
// CreateBall is called after the effects.
void PathGenerator::pickup(eng::GameObject* ball) {
    // A ball already taken this step (two overlaps at once) is not taken twice.
    if (!ball->active_self()) return;
    game::Player* p = game::Player::Player_alter;
    const int character = eng::prefs().get_int(game::keys::ch_indx);
    if (character == game::character::k_heart) {
        if (p && p->Plr_ball_child_anim) p->Plr_ball_child_anim->play("heart_bit");
        start_routine(rebind_anim_character());
    } else if (character == game::character::k_vlc) {
        if (p && p->Plr_ball_child_anim) p->Plr_ball_child_anim->play("vlc_anim");
        start_routine(rebind_anim_character());
    }

    if (auto* r = ball->get_component<eng::Renderer>())
        if (const eng::Material* m = r->drawn_material(0)) AlterColor = eng::Color32::from(m->color());
    DestroyBallPos = ball->transform().position();
    // Switching the ball off is also what makes the check at the top reject a second overlap.
    ball->set_active(false);

    if (plus_score_txtmesh) plus_score_txtmesh->set_color(eng::Color::white());
    const PickupReward reward = pickup_reward(eng::prefs().get_int(game::keys::cur_lvl_txt));
    Score_record += reward.points;
    // spawn_floating_score copies its text and colour from this mesh, so both must be set before
    // the call below.
    if (plus_score_txtmesh) plus_score_txtmesh->set_text(reward.text);
    // Levels up to 4 come with a quota of 0, which leaves amount_ball_recive as it was. Level 20
    // gives 4 points, the text "+4" and a quota of 13.
    if (reward.quota > 0) amount_ball_recive = reward.quota;
    CollectorPrfCnt += 1;

    // The floating score rises on the other side of the track's centre line.
    spawn_floating_score({-DestroyBallPos.x, DestroyBallPos.y, DestroyBallPos.z});

    if (score_anim_comp) {
        score_anim_comp->rebind();
        score_anim_comp->play("Score_crown");
    }
    set_text(score_anim_txt, std::to_string(Score_record));

    if (Ball_gain) {
        Ball_gain->play();
        // The pitch climbs by 0.2 per ball until landing sets it back to 1, so three balls in a
        // row leave it at 1.6.
        Ball_gain->set_pitch(Ball_gain->pitch() + 0.2f);
    }
    Explosion_Events();
    CreateBall();

    // Praise comes only when the draw equals the current count, which keeps it occasional. The
    // draw is 2 to 5 while the score is at most 4, and 4 to 9 after that, so a count of 10 or more
    // never matches. The bubble must also be fully hidden, so a praise on show is not cut short.
    const int r = Score_record <= 4 ? eng::rng().range(2, 6) : eng::rng().range(4, 10);
    if (r == CollectorPrfCnt && emoji_canvas && emoji_canvas->alpha == 0.f) {
        if (emoji_animator) emoji_animator->rebind();
        show_praise(PraiseColumn::Pickup, 7, false);
    }
}

// Returns null when there is no template to copy. A copy without a text mesh is still returned,
// with its text unchanged.
eng::GameObject* PathGenerator::spawn_floating_score(const eng::Vec3& at) {
    if (!floting_Score_txt) return nullptr;
    eng::GameObject* txt = scene().instantiate(floting_Score_txt, at, eng::Quat{1, 0, 0, 0});
    if (txt && plus_score_txtmesh)
        if (auto* mesh = txt->get_component_in_children<eng::TextMesh>()) {
            mesh->set_text(plus_score_txtmesh->text());
            mesh->set_color(plus_score_txtmesh->color());
        }
    return txt;
}

// Looks half a unit ahead of the head, so a marker or hoop can be handled before the ball itself
// touches it.
void PathGenerator::airborne_ray_cast() {
    auto* world = eng::service<eng::PhysicsWorld>();
    if (!world) return;
    // The head's own layer and the chain behind it are not in the way.
    const eng::LayerMask mask =
        eng::k_all_layers & ~eng::layer_bit(game_object()->layer()) & ~eng::layer_bit(k_chain_layer);
    // Cleared first, so a cast that meets nothing leaves no object from an earlier one behind.
    hit = {};
    if (!world->raycast(transform().position(), transform().forward(), 0.5f, mask, hit, true)) return;
    eng::GameObject* obj = hit.object;
    if (!obj) return;
    if (obj->compare_tag("emojii")) marker_praise(obj, PraiseColumn::Air);
    if (obj->compare_tag("Collector") && !deactive_raycast) {
        hoop_hit(LossForm::RayCast, "flew into a hoop");
        // Later casts skip hoops from here on, while markers still go to marker_praise.
        deactive_raycast = true;
    }
}

// Moves the gates of the first hoop in the list by one step per call, so lowering them takes
// repeated calls while OpenTGate is set.
eng::Routine PathGenerator::Open_THe_Gate() {
    pathmaker* pm = pathmaker::pathmaker_alter;
    eng::GameObject* hoop = pm && !pm->collectorlst.empty() ? pm->collectorlst[0] : nullptr;
    eng::GameObject* gate1 = hoop ? hoop->child(1) : nullptr;
    eng::GameObject* gate2 = hoop ? hoop->child(2) : nullptr;
    if (gate1 && gate2) {
        // The step is a share of the way still to go, so the movement slows near its target. A
        // frame of 0.02 s gives 0.06, which takes a gate from 0 to -0.108 on its way to -1.8.
        const float t = eng::time().delta_time() * 3.f;
        auto height_to = [t](eng::GameObject* g, float target) {
            eng::Vec3 lp = g->transform().local_position();
            lp.y = eng::lerp(lp.y, target, t);
            g->transform().set_local_position(lp);
        };
        const bool r1 = collector_rend && collector_rend->enabled();
        const bool r2 = colletctor_rend1 && colletctor_rend1->enabled();
        if (r1) height_to(gate1, -1.8f);
        if (r2) height_to(gate2, -3.f);
        if (gate2->transform().local_position().y <= -1.8f && r1) height_to(gate1, 0.f);
        if (gate2->transform().local_position().y <= -3.f && r2) height_to(gate2, 0.f);
    }
    // Distance serves as a number of seconds here. The flag is cleared after that wait even if no
    // hoop was found.
    co_await eng::wait_seconds(Distance);
    OpenTGate = false;
}

}  // namespace PathgeneratorNS
