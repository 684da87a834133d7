// Burning: while the head touches an obstacle, followers burn off the end of the chain.
#include "game/chain/path_generator.h"
#include "game/services/vibration.h"
#include "game/chain/scene_parts.h"
#include "game/state/pref_keys.h"
#include "platform/anim/animator.h"
#include "platform/core/random.h"
#include "platform/prefs/prefs.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_image.h"

namespace PathgeneratorNS {

// Contact with an obstacle keeps scheduling `BurnScore_ball`, which removes the last ball of the
// chain, lowers the gate count and triggers the burst. The delay is 0.1 on level 1 and 0.02 on
// later levels. Once only the head is left, the run is lost.
void PathGenerator::on_collision_stay(const eng::Collision& c) {
    if (!c.other || !c.other->compare_tag("Obstacle")) return;
    burn_timer = eng::prefs().get_int(game::keys::cur_lvl_txt) == 1 ? 0.1f : 0.02f;
    // Every burn cancels the pending burns, so one burn happens about once per burn_timer.
    if (!Bodies.empty()) invoke("BurnScore_ball", burn_timer);
}

void PathGenerator::BurnScore_ball() {
    if (Bodies.size() >= 2) {
        eng::GameObject* last = Bodies.back();
        DestroyBallPos = last->transform().position();
        if (auto* r = last->get_component<eng::Renderer>())
            if (const eng::Material* m = r->drawn_material(0)) AlterColor = eng::Color32::from(m->color());
        scene().destroy(last);
        Bodies.pop_back();

        CollectorPrfCnt -= 1;
        if (bounceSpeed > 20) bounceSpeed -= 1;
        if (CollectorPrfCnt <= 3) {
            if (emoji_img && emojies.size() > 5) emoji_img->sprite = emojies[5];
            set_text(emoji_txt, eng::rng().range(0, 2) == 0 ? "B Cool" : "B careful");
            if (emoji_animator) emoji_animator->play("Emoji_emotion");
            play_sound(jump_audio);
        }
        red_head = true;
        play_sound(ball_explotion_audio);
        game::buzz(game::Buzz::Burn);
        Explosion_Events();
    }
    if (Bodies.size() == 1) lose_run(LossForm::Burn, "burned its last ball");
    // Only the burns are throttled: an interstitial scheduled by a hoop loss must still come.
    cancel_invoke("BurnScore_ball");
}

}  // namespace PathgeneratorNS
