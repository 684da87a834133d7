// Registers the feedback effects, the character cosmetics and the ambient effects, and the
// scene contract of what they and the character templates must carry.
#include "game/effects/background_settings.h"
#include "game/effects/character_templates.h"
#include "game/effects/circle.h"
#include "game/effects/color.h"
#include "game/effects/destoycrownscore.h"
#include "game/effects/droid.h"
#include "game/effects/follow_droid.h"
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
#include "platform/core/reflect.h"
#include "platform/scene_file/scene_contract.h"

namespace game {

// The quoted names are separate from the C++ ones, so renaming a class or member leaves them as
// they are; whatever looks a component, field or op up by name depends on the string.
void register_effects_components() {
    using eng::registry;
    // Character cosmetics.
    registry().add<droid>("droid");
    registry().add<follow_droid>("follow_droid");
    registry().add<football_rotate>("football_rotate");
    // interval is not registered as a field here or for football_rotate, so both keep 500 frames
    // unless code sets it.
    registry().add<ragbi_rotate>("ragbi_rotate");
    registry().add<space_body_rotate>("space_body_rotate");
    // The op gives the routine a name; update starts rotate_plane through the member directly and
    // does not need this entry.
    registry().add<Plane_rotate>("Plane_rotate").op("rotate_plane", &Plane_rotate::rotate_plane);
    registry().add<move_head_droid>("move_head_droid");
    // Ambient effects.
    registry().add<LtlBallPass>("LtlBallPass");
    registry().add<color>("color");
    registry().add<remove_txt>("remove_txt").op("text_anim", &remove_txt::text_anim);
    registry().add<smoke>("smoke");
    // The ball sizes are not a field and stay as the class sets them. With the template left null,
    // Passballs keeps waiting and spawns nothing.
    registry()
        .add<speed_effect>("speed_effect")
        .field("_forevermoveballPrf", &speed_effect::_forevermoveballPrf)
        .op("Passballs", &speed_effect::Passballs);
    registry().add<pass_ball_driver>("pass_ball_driver");
    // Without Heart nothing is sprayed; with ForceAmount left at 0 the push is zero, but the
    // pieces still get their random velocity.
    registry()
        .add<destoycrownscore>("destoycrownscore")
        .field("Heart", &destoycrownscore::Heart)
        .field("ForceAmount", &destoycrownscore::ForceAmount);
    registry().add<circle>("circle").field("numObjects", &circle::numObjects).field("prefab", &circle::prefab);
    registry().add<background_settings>("background_settings");
    // Our helpers.
    registry().add<Lifetime>("Lifetime").field("seconds", &Lifetime::seconds);
    // With source left null the mirror copies nothing; slot starts at 0.
    registry()
        .add<MaterialSlotMirror>("MaterialSlotMirror")
        .field("source", &MaterialSlotMirror::source)
        .field("slot", &MaterialSlotMirror::slot);

    effects::add_effects_contract(eng::scene_contract());
}

}  // namespace game
