// Registers the feedback effects, the character cosmetics and the ambient effects, and the
// scene contract of what they and the character templates must carry.
#include "game/effects/background_settings.h"
#include "game/effects/character_templates.h"
#include "game/effects/circle.h"
#include "game/effects/color.h"
#include "game/effects/destoycrownscore.h"
#include "game/effects/droid.h"
#include "game/effects/follow_droid.h"
#include "game/effects/follow_head.h"
#include "game/effects/football_rotate.h"
#include "game/effects/lifetime.h"
#include "game/effects/ltl_ball_pass.h"
#include "game/effects/material_slot_mirror.h"
#include "game/effects/move_head_droid.h"
#include "game/effects/pass_ball_driver.h"
#include "game/effects/plane_rotate.h"
#include "game/effects/ragbi_rotate.h"
#include "game/effects/remove_txt.h"
#include "game/effects/smoke.h"
#include "game/effects/space_body_rotate.h"
#include "game/effects/speed_effect.h"
#include "game/register_game.h"
#include "platform/scene_file/scene_contract.h"

namespace game {

void register_effects_components() {
    // Character cosmetics.
    droid::reflect();
    follow_droid::reflect();
    football_rotate::reflect();
    ragbi_rotate::reflect();
    space_body_rotate::reflect();
    Plane_rotate::reflect();
    move_head_droid::reflect();
    // Ambient effects.
    LtlBallPass::reflect();
    color::reflect();
    remove_txt::reflect();
    smoke::reflect();
    speed_effect::reflect();
    pass_ball_driver::reflect();
    destoycrownscore::reflect();
    circle::reflect();
    background_settings::reflect();
    // Our helpers.
    Lifetime::reflect();
    FollowHead::reflect();
    MaterialSlotMirror::reflect();

    effects::add_effects_contract(eng::scene_contract());
}

}  // namespace game
