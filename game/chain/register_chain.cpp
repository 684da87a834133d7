/*
 * Makes the chain components known to the engine by name and states what a scene must contain for
 * them. The first half ties strings to the members and operations of PathGenerator and to the
 * smaller components beside it. The second half adds to the shared scene contract the objects,
 * child positions and tags that the gameplay code looks up. Both halves repeat names used
 * elsewhere as plain strings, which the compiler cannot compare, so a rename has to be made on
 * both sides.
 */
#include "game/chain/keep_before_camera.h"
#include "game/chain/lose_menu_win.h"
#include "game/chain/path_generator.h"
#include "game/register_game.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/reflect.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/scene_file/scene_contract.h"
#include "platform/ui/ui_text.h"

namespace game {

void register_chain_components() {
    using PathgeneratorNS::PathGenerator;
    // The strings are separate from the members they stand beside, odd spellings included:
    // renaming a member does not require a new string, while changing a string changes the name
    // the registry knows. Run state such as Score_record and NumAddToShow is not listed.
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

    // Registered by name alone, with no fields to set.
    eng::registry().add<PathgeneratorNS::Lose_menu_win>("Lose_menu_win");
    eng::registry()
        .add<PathgeneratorNS::CatchVolumeFollow>("CatchVolumeFollow")
        .field("depth", &PathgeneratorNS::CatchVolumeFollow::depth);

    eng::registry().add<KeepBeforeCamera>("KeepBeforeCamera").field("offset", &KeepBeforeCamera::offset);

    // What the gameplay code looks up by name, tag and child position.
    auto& c = eng::scene_contract();
    // The lookups skip a missing object silently, so without these entries a renamed "Lose" would
    // only cost the loss its sound, and a renamed "restart_Game" would leave that group without
    // input after a win. The component lists name what the code fetches from the object found.
    c.object("Ball_explotion", {"AudioSource"})
        .object("Jump", {"AudioSource"})
        .object("Gate", {"AudioSource"})
        .object("Lose", {"AudioSource"})
        .object("Speed_lines")
        .object("cards")
        .object("restart_Game", {"UiGroup"})
        .object("progress", {"UiGroup"})
        .object("emoji", {"Animator", "UiImage", "UiRect", "UiGroup"})
        .child("emoji", 0, {"UiText"})
        .tag("ADS", 1, 1);
    // Player_won() plays the particle system on children 0 to 3 of "cards"; the count of 4 stands
    // in both places and must change together.
    for (int i = 0; i < 4; ++i) c.child("cards", i, {"ParticleSystem"});
    // counter() writes the remaining number to child 1 of the offer, so an object tagged "ADS"
    // needs a text there. The size test comes first, so an offer with one child is reported
    // without reading past its children.
    c.rule([](const eng::SceneDesc& d, std::vector<std::string>& errors) {
        d.for_each_object([&](const eng::ObjectDesc& o) {
            if (o.tag != "ADS") return;
            if (o.children.size() < 2 || !o.children[1].component("UiText"))
                errors.push_back(o.file + ": the watch-ad offer '" + o.name + "' needs a UiText on its child 1");
        });
    });
}

}  // namespace game
