// The gameplay component's feedback effects: the head colour flash after a burn, the gate
// reward sequence, the two-piece burst of a ball leaving the chain, and the reset of a
// character's pickup animation.
#include <string>

#include "game/chain/path_generator.h"
#include "game/effects/head_flash.h"
#include "game/player/player.h"
#include "game/state/character_index.h"
#include "game/state/pref_keys.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/prefs/prefs.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/ui_text.h"

namespace game::effects {

namespace {
constexpr eng::Color k_red{1, 0, 0, 1};
constexpr eng::Color k_black{0, 0, 0, 1};
constexpr eng::Color k_white{1, 1, 1, 1};
// Both the diamond's rest colour and the heart's flash colour, so a change here shows on both.
constexpr eng::Color k_blue{0.3f, 0.6f, 1, 1};
}  // namespace

std::optional<HeadFlash> head_flash(int index) {
    namespace ch = game::character;
    // Red is the usual flash; ragbi and plane go to black and heart to blue. After a flash the
    // rest colour comes from this table, not from what the material showed before, so a recoloured
    // model needs its row changed too.
    switch (index) {
        case ch::k_droid:
            return HeadFlash{{0, 0}, 1, {0.95f, 0.7f, 0, 1}, k_red};
        case ch::k_black_ball:
            return HeadFlash{{}, 0, k_black, k_red};
        case ch::k_football:
            return HeadFlash{{0}, 0, k_black, k_red};
        case ch::k_basketball:
            return HeadFlash{{0}, 0, {0.8f, 0.36f, 0.026f, 1}, k_red};
        // Slots above 0 are shown by parts that carry MaterialSlotMirror, so a new slot number
        // here needs the same number in the mirror.
        case ch::k_ragbi:
            return HeadFlash{{0, 0}, 3, {0.9f, 0.9f, 0.2f, 1}, k_black};
        case ch::k_eight_ball:
            return HeadFlash{{0, 0}, 0, k_black, k_red};
        case ch::k_lightwave:
            return HeadFlash{{0}, 0, k_black, k_red};
        case ch::k_redline:
            return HeadFlash{{0}, 1, k_white, k_red};
        case ch::k_bee:
            return HeadFlash{{0}, 1, k_black, k_red};
        case ch::k_gem_stone:
            return HeadFlash{{0}, 0, k_black, k_red};
        case ch::k_diamond:
            return HeadFlash{{0}, 0, k_blue, k_red};
        case ch::k_heart:
            return HeadFlash{{0}, 0, {0.735f, 0.17f, 0.17f, 1}, k_blue};
        case ch::k_vlc:
            return HeadFlash{{0}, 0, {0.9f, 0.4f, 0, 1}, k_red};
        case ch::k_ufo:
            return HeadFlash{{0, 1}, 0, {0.246f, 0.246f, 0.246f, 1}, k_red};
        case ch::k_plane:
            return HeadFlash{{0, 5}, 0, {0.83f, 0.15f, 0.15f, 1}, k_black};
        default:
            return std::nullopt;
    }
}

HeadFlashTarget head_flash_target(eng::GameObject* head, const HeadFlash& row) {
    eng::GameObject* target = head;
    // Goes down one child per entry: the ufo's {0, 1} leads to the head's child 0, then to that
    // one's child 1. An empty path leaves the head itself. The test before each step covers a
    // missing head or link; the last child is tested after the loop.
    for (int i : row.path) {
        if (!target) return {};
        target = target->child(i);
    }
    if (!target || target->pending_destroy()) return {};
    auto* r = target->get_component<eng::Renderer>();
    if (!r || row.slot >= r->material_count()) return {};
    // The object goes along with the material so that a caller who waits can ask afterwards
    // whether it is being removed.
    return {target, r->materials()[static_cast<size_t>(row.slot)]};
}

}  // namespace game::effects

namespace PathgeneratorNS {

namespace {
// Where the gate reward's floating text appears, from the head ball: above and ahead of it.
constexpr float k_reward_rise = 0.3f;
constexpr float k_reward_ahead = 1.2f;
constexpr float k_reward_size = 2.f;  // times a pickup's text
constexpr eng::Color k_reward_colour{1, 0.6f, 0.05f, 1};

eng::GameObject* chain_head(const std::vector<eng::GameObject*>& bodies) {
    return bodies.empty() ? nullptr : bodies.front();
}
}  // namespace

eng::Routine PathGenerator::colorlerpball_head() {
    const auto row = game::effects::head_flash(eng::prefs().get_int(game::keys::ch_indx));
    if (!row) {
        red_head = false;
        co_return;
    }
    // The factor is the game clock: a flash in the first second of the game shows a mix.
    const game::effects::HeadFlashTarget target = game::effects::head_flash_target(chain_head(Bodies), *row);
    if (!target) co_return;  // no such part: leave red_head for a later run that gets through
    target.material->set_color(eng::lerp(row->rest, row->flash, eng::time().time()));
    // While the flash colour shows, a model's own colour pulse leaves that part alone. The
    // first run to reach its second step ends the flash.
    flash_part_ = target.object;
    co_await eng::wait_seconds(0.5f);
    flash_part_ = nullptr;
    // A character installed meanwhile has removed this model: its colours are no longer ours
    // to set, and the new model's runs look after it.
    if (target.object->pending_destroy()) co_return;
    target.material->set_color(eng::lerp(row->flash, row->rest, eng::time().time()));
    red_head = false;
}

eng::Routine PathGenerator::make_plus_score() {
    co_await eng::wait_seconds(1.f);
    Score_record += amount_ball_recive;
    if (plus_score_txtmesh) {
        plus_score_txtmesh->set_text("+" + std::to_string(amount_ball_recive));
        plus_score_txtmesh->set_color(eng::Color::white());
    }
    // Shown at once on a floating text of its own, just past the hoop the ball is flying
    // through: a pickup would overwrite the text before any later spawn showed it.
    const eng::Vec3 at = transform().position();
    if (eng::GameObject* txt = spawn_floating_score({-at.x, at.y + k_reward_rise, at.z + k_reward_ahead})) {
        txt->set_name("floting_Score_txt (gate reward)");
        // Larger than a pickup's, and in gold: it mostly stands against the pale sky.
        if (auto* mesh = txt->get_component_in_children<eng::TextMesh>()) {
            mesh->character_size *= k_reward_size;
            mesh->set_color(k_reward_colour);
        }
    }
    co_await eng::wait_seconds(0.5f);
    if (score_anim_txt) {
        score_anim_txt->set_text(std::to_string(Score_record));
        score_anim_txt->set_color({0.04f, 0.055f, 0.055f, 1});
    }
    if (score_anim_comp) {
        score_anim_comp->rebind();
        score_anim_comp->play("Score_crown");
    }
    if (crown_particle_score) crown_particle_score->play();
    co_await eng::wait_seconds(1.f);
    eng::UiText* reward = Pluse_Socre ? Pluse_Socre->get_component<eng::UiText>() : nullptr;
    if (reward) {
        reward->set_enabled(true);
        reward->set_text("+" + std::to_string(amount_ball_recive));
    }
    co_await eng::wait_seconds(2.f);
    // Checked again: the text may have been removed meanwhile.
    reward = Pluse_Socre && Pluse_Socre->alive() ? Pluse_Socre->get_component<eng::UiText>() : nullptr;
    if (reward) reward->set_enabled(false);
}

void PathGenerator::Explosion_Events() {
    if (!ExppBall) return;
    for (int i = 0; i < 2; ++i) {
        // Drawn before the piece is made, so a failed instantiate uses up the same random number
        // as a successful one. The bound must fit the length of Explosion_ball_Sze, which k
        // indexes.
        const int k = eng::rng().range(0, 4);
        eng::GameObject* piece = scene().instantiate(ExppBall, DestroyBallPos, eng::Quat{1, 0, 0, 0});
        if (!piece) continue;
        piece->transform().set_local_scale(Explosion_ball_Sze[static_cast<size_t>(k)]);
        if (auto* r = piece->get_component<eng::Renderer>()) r->material()->set_color(AlterColor.to_color());
        piece->transform().rotate(eng::Vec3{3.f * eng::time().delta_time(), 0, 0}, eng::Space::Self);
    }
}

// Index, player and model are looked up after the wait, so a character changed within the 0.3 s is
// the one tested and no old model pointer is kept.
eng::Routine PathGenerator::rebind_anim_character() {
    co_await eng::wait_seconds(0.3f);
    auto rebind_character = [] {
        game::Player* p = game::Player::Player_alter;
        eng::GameObject* model = p && p->BallPlayer ? p->BallPlayer->child(0) : nullptr;
        if (auto* a = model ? model->get_component<eng::Animator>() : nullptr) a->rebind();
    };
    if (eng::prefs().get_int(game::keys::ch_indx) == game::character::k_heart) rebind_character();
    if (eng::prefs().get_int(game::keys::ch_indx) == game::character::k_vlc) rebind_character();
}

}  // namespace PathgeneratorNS
