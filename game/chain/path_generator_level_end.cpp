// The end of a run: lost (retry screen, camera aside) or won (level complete, progress
// stored, advertisement pacing, next level), and the watch-ad offer's countdown.
#include <string>

#include "game/chain/path_generator.h"
#include "game/chain/scene_parts.h"
#include "game/player/player.h"
#include "game/menu/menu_ui.h"
#include "game/services/ads_manager.h"
#include "game/services/vibration.h"
#include "game/state/pref_keys.h"
#include "game/state/records.h"
#include "game/state/stored_count.h"
#include "platform/anim/animator.h"
#include "platform/app/app_control.h"
#include "platform/core/time.h"
#include "platform/physics/sphere_collider.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_image.h"

namespace PathgeneratorNS {

namespace {

void disable_head_collider() {
    game::Player* p = game::Player::Player_alter;
    if (p && p->ball_player_coll) p->ball_player_coll->set_enabled(false);
}

void write_retry_texts(PathGenerator& g) {
    set_text(g.retry_current_reco_txt, std::to_string(g.Score_record));
    const int total = game::keep_total_after_loss(g.Score_record, g.best_Record);
    set_text(g.retry_best_reco_txt, "Total: " + std::to_string(total));
}

}  // namespace

// The first ending stands: a later call returns before it can replace the reason, turn a win into
// a loss or notify the application again.
void PathGenerator::end_run(const std::string& why, bool won) {
    if (run_over()) return;
    end_reason_ = why;
    lost_ = !won;
    eng::app_control().notify_run_ended();
}

void PathGenerator::lose_run(LossForm form, const char* why) {
    // One loss per run: a second contact in the same physics step, or a burn still pending
    // when the run is already lost, changes nothing.
    if (run_over()) return;
    end_run(why, false);

    disable_head_collider();
    play_sound(sound_named(scene(), "Lose"));
    // A run that beat the total it started with is a new best, lost or not: cheer it.
    const bool new_best = game::is_new_best(Score_record, best_Record);
    if (new_best) {
        if (emoji_animator) emoji_animator->play("Emoji_emotion");
        // Five or more pictures give index 4, a shorter list falls back to the first picture, and
        // an empty list leaves the image unchanged.
        if (emoji_img && !emojies.empty()) emoji_img->sprite = emojies[emojies.size() > 4 ? 4 : 0];
        set_text(emoji_txt, "NEW BEST!");
    }
    // A burn and a pickup fill the same two fields for the ball they remove. Here they take the
    // head's place and colour.
    DestroyBallPos = transform().position();
    if (ball_rend)
        if (const eng::Material* m = ball_rend->drawn_material(0)) AlterColor = eng::Color32::from(m->color());
    if (Score_anim) Score_anim->set_active(false);
    eng::prefs().set_int(game::keys::cur_rec, Score_record);
    write_retry_texts(*this);
    if (auto* player = scene().find_object_of_type<game::Player>(true)) player->set_enabled(false);
    if (eng::GameObject* lines = scene().find_including_inactive("Speed_lines")) scene().destroy(lines);
    // A burn loss does not bring up the retry panel at this point. camera_lose shows the panel and
    // hides the progress group whatever the form of the loss.
    if (form != LossForm::Burn) {
        show_group(group_of(Retry_menu), true);
        if (eng::UiGroup* progress = group_named(scene(), "progress")) progress->alpha = 0;
    }
    // Stays set until camera_lose clears it after its two-second wait.
    move_loser_cam = true;
    start_routine(dis_player_collider());
    if (new_best)
        if (game::Menu_Ui* menu = game::Menu_Ui::menu_ui_alter) menu->celebrate_new_best();
}

// After a win this is what switches the head's collider off, so the ball stays solid for another
// 0.3 s. lose_run has already done it directly and repeats it through here.
eng::Routine PathGenerator::dis_player_collider() {
    co_await eng::wait_seconds(0.3f);
    disable_head_collider();
}

eng::Routine PathGenerator::camera_lose() {
    if (Main_camera_to_right) {
        eng::Transform& cam = Main_camera_to_right->transform();
        const eng::Vec3 p = cam.position();
        cam.set_position(eng::lerp(p, {p.x + 0.5f, p.y, p.z - 1.f}, eng::time().delta_time() * 5.f));
    }
    show_group(group_of(Retry_menu), true);
    if (eng::UiGroup* progress = group_named(scene(), "progress")) progress->alpha = 0;
    if (AirSpeed) AirSpeed->stop();
    co_await eng::wait_seconds(2.f);
    move_loser_cam = false;
}

void PathGenerator::Player_won() {
    game::buzz(game::Buzz::Win);
    if (CompeleteLevel)
        if (auto* a = CompeleteLevel->get_component<eng::Animator>()) a->play("Comp_lvl");
    if (eng::GameObject* cards = scene().find_including_inactive("cards"))
        for (int i = 0; i < 4; ++i)
            if (eng::GameObject* c = cards->child(i))
                if (auto* ps = c->get_component<eng::ParticleSystem>()) ps->play();
    start_routine(dis_player_collider());

    eng::prefs().set_int(game::keys::cur_rec, Score_record);
    set_text(retry_current_reco_txt, std::to_string(Score_record));
    // The run's score is added to the stored total, and both texts below read the sum back. With
    // 120 stored and 30 scored they show "Total: 150", so the write has to come first.
    eng::prefs().set_int(game::keys::bestrec,
                         game::add_saturated(eng::prefs().get_int(game::keys::bestrec), Score_record));
    const std::string total = "Total: " + std::to_string(eng::prefs().get_int(game::keys::bestrec));
    set_text(retry_best_reco_txt, total);
    set_text(Compelet_best_rec, total);
    start_routine(load_new_level());

    // The count is kept in the preferences, so it carries over from one level to the next. After a
    // reset, three wins only store 1, 2 and 3; the fourth schedules the ad and puts the count back
    // to 0.
    const int wins = game::add_saturated(eng::prefs().get_int(game::keys::ShowInterstitialAd), 1);
    eng::prefs().set_int(game::keys::ShowInterstitialAd, wins);
    if (wins > 3) {
        // The level-complete panel is seen for a while first: the ad comes 1.5 s after the
        // win, before the continue button is usable (2 s) and the next level loads (4 s).
        invoke("ShowInterstitialAd", k_win_ad_delay);
        eng::prefs().set_int(game::keys::ShowInterstitialAd, 0);
    }
    end_run("finished", true);
}

// The group starts to take touches after two seconds. The scene is requested two seconds later
// whether or not the player has pressed anything.
eng::Routine PathGenerator::load_new_level() {
    co_await eng::wait_seconds(2.f);
    if (eng::UiGroup* g = group_named(scene(), "restart_Game")) {
        g->interactable = true;
        g->blocks_raycasts = true;
    }
    co_await eng::wait_seconds(2.f);
    scene().request_load("Game");
}

// Reached by name through invoke, so renaming it means changing the strings in hoop_hit and
// Player_won too.
void PathGenerator::ShowInterstitialAd() {
    if (game::AdsManager* ads = game::AdsManager::ads_alter) ads->ShowInterstitialAd();
}

// Shows the number, waits, then lowers it. Starting from 3 the text reads 3, 2, 1, and at 0 the
// offer is hidden. A negative count ends the routine without touching the offer.
eng::Routine PathGenerator::counter(float timer) {
    for (;;) {
        if (NumAddToShow <= 0) {
            if (NumAddToShow == 0 && watchadd) watchadd->set_active(false);
            co_return;
        }
        if (watchadd) set_text(watchadd->child(1), std::to_string(NumAddToShow));
        // Waits in real time, so the countdown does not slow down or stop with the game's time
        // scale.
        co_await eng::wait_realtime(timer);
        NumAddToShow -= 1;
    }
}

}  // namespace PathgeneratorNS
