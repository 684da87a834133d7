/*
 * Ends the run when an object tagged Player meets the catch volume, and keeps that volume below
 * the head ball. Solid contacts and trigger entries lead to the same handler, which hides the ball
 * and, if the run is still open, records the loss, opens the retry menu and settles the score. The
 * follower reaches the head through the generator's static pointer and the first entry of its
 * chain.
 */
#include "game/chain/lose_menu_win.h"

#include <cmath>
#include <string>
#include <vector>

#include "game/chain/path_generator.h"
#include "game/chain/scene_parts.h"
#include "game/player/player.h"
#include "game/state/pref_keys.h"
#include "game/state/records.h"
#include "platform/core/reflect.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/prefs/prefs.h"
#include "platform/render/renderer.h"

namespace PathgeneratorNS {

void Lose_menu_win::on_collision_enter(const eng::Collision& c) { caught(c.other); }
void Lose_menu_win::on_trigger_enter(eng::Collider* other) { caught(other ? other->game_object() : nullptr); }

void Lose_menu_win::caught(eng::GameObject* other) {
    if (!other || !other->compare_tag("Player")) return;
    PathGenerator* g = PathGenerator::alter_addpath;
    if (!g) return;
    // The head is hidden with whatever is drawn for it: the plain ball and the worn character.
    if (!g->Bodies.empty() && g->Bodies[0]) {
        std::vector<eng::Renderer*> drawn;
        g->Bodies[0]->get_components_in_children(drawn, true);
        for (eng::Renderer* r : drawn) r->set_enabled(false);
    }
    if (auto* player = scene().find_object_of_type<game::Player>(true)) player->set_enabled(false);
    // The hiding above comes before these two checks, so a ball that drops in after the finish or
    // after an earlier loss still disappears, but the loss is not counted again.
    if (g->LevelFinished) return;
    if (g->run_over()) return;  // already lost on the way down
    g->end_run("fell off the track", false);

    play_sound(sound_named(scene(), "Lose"));
    show_group(group_of(g->Retry_menu), true);
    g->move_loser_cam = true;
    start_routine(dis_player_collider());
    eng::prefs().set_int(game::keys::cur_rec, g->Score_record);
    set_text(g->retry_current_reco_txt, std::to_string(g->Score_record));
    const int total = game::keep_total_after_loss(g->Score_record, g->best_Record);
    set_text(g->retry_best_reco_txt, "Total: " + std::to_string(total));
}

eng::Routine Lose_menu_win::dis_player_collider() {
    co_await eng::wait_seconds(0.3f);
    // Looked up after the wait, so the player current at that moment is the one that loses its
    // collider.
    game::Player* p = game::Player::Player_alter;
    if (p && p->ball_player_coll) p->ball_player_coll->set_enabled(false);
}

void CatchVolumeFollow::start() { placed_ = false; }

void CatchVolumeFollow::late_update() {
    PathGenerator* g = PathGenerator::alter_addpath;
    if (!g || g->Bodies.empty() || !g->Bodies[0]) return;
    const eng::Vec3 head = g->Bodies[0]->transform().position();
    // Only a ball resting on the track sets the height: in the air, or falling off the track,
    // it may be well above or below it.
    auto* rb = g->Bodies[0]->get_component<eng::Rigidbody>();
    // A speed of 0.3 or more up or down counts as flying or falling and leaves the height as it
    // was.
    const bool resting = rb && std::fabs(rb->velocity().y) < 0.3f;
    if (resting && g->bounceMode != 1 && !g->LevelFinished) {
        const float y = head.y - depth;
        // The first resting height is taken as it is, later ones only when lower: with a depth of
        // 2.5, head heights of 1, 0.4 and 0.8 give -1.5, -2.1 and again -2.1.
        if (!placed_ || y < lowest_) lowest_ = y;
        placed_ = true;
    }
    // Until the ball has rested once there is no height to use, so the volume keeps its scene
    // position.
    if (!placed_) return;
    transform().set_position({head.x, lowest_, head.z});
}

}  // namespace PathgeneratorNS

void PathgeneratorNS::Lose_menu_win::reflect() {
    eng::registry().add<PathgeneratorNS::Lose_menu_win>("Lose_menu_win");
}

void PathgeneratorNS::CatchVolumeFollow::reflect() {
    eng::registry()
        .add<PathgeneratorNS::CatchVolumeFollow>("CatchVolumeFollow")
        .field("depth", &PathgeneratorNS::CatchVolumeFollow::depth);
}
