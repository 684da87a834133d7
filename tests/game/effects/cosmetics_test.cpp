// The character cosmetics: what spins when, the periodic rotation reset, the saucer's roll and
// lights, the plane's bank while airborne, and the reset of a character's pickup animation.
#include <gtest/gtest.h>

#include "game/effects/follow_droid.h"
#include "game/effects/plane_rotate.h"
#include "game/effects/space_body_rotate.h"
#include "game/state/pref_keys.h"
#include "platform/anim/animator.h"
#include "platform/core/time.h"
#include "platform/render/renderer.h"
#include "tests/game/effects/effects_world.h"

using namespace effects_test;

namespace {

bool same(const eng::Quat& a, const eng::Quat& b) { return eng::same_rotation(a, b); }
const eng::Quat k_identity{1, 0, 0, 0};

// One head ball per character on show, side by side.
struct Showcase {
    EffectsWorld w;
    // Indexed by character number, not by order of creation. Entries of characters that were not
    // asked for stay null, so a test may use only the numbers it passed in.
    eng::GameObject* head_of[15]{};
    eng::GameObject* model_of[15]{};

    explicit Showcase(std::initializer_list<int> characters) {
        // The droid's shell turns 5 x 1.3 = 6.5 degrees a frame, or 390 in 60 frames, which leaves
        // it visibly turned after a second. A speed of 1.2 would give exactly 360 and look like no
        // spin at all.
        w.player.TranslateSpeed = 1.3f;  // not a divisor of a whole turn per second
        w.gameplay.ShiftSpeed = 15.f;
        for (int i : characters) {
            head_of[i] = w.scene.create_object("HeadBall" + std::to_string(i));
            head_of[i]->transform().set_position({i * 3.f, 20, -19.9f});
            model_of[i] = install_character(w, head_of[i], i);
        }
    }
    eng::GameObject* droid_shell() const { return model_of[0]->child(0)->child(1); }
    // The follower is found by its component and not by its place among the children, unlike the
    // shell above.
    eng::Transform& follower() const {
        return model_of[0]->get_component_in_children<game::follow_droid>()->transform();
    }
};

}  // namespace

TEST(Cosmetics, BeforeTheRunStartsOnlyTheDroidsFollowerSpins) {
    Showcase s({0, 2, 4, 13});
    // The rest poses are taken before the first step, so a turn made in the very first frame would
    // be noticed too.
    const eng::Quat shell = s.droid_shell()->transform().rotation();
    const eng::Quat follower = s.follower().rotation();
    const eng::Quat football = s.model_of[2]->transform().rotation();
    const eng::Quat ragbi = s.model_of[4]->transform().rotation();
    const eng::Quat ufo = s.model_of[13]->transform().rotation();
    const eng::Color light = s.model_of[13]->child(0)->get_component<eng::Renderer>()->drawn_material(0)->color();
    s.w.menu.StartgameBool = false;
    s.w.run_for(1.f);
    EXPECT_TRUE(same(s.droid_shell()->transform().rotation(), shell));
    EXPECT_TRUE(same(s.model_of[2]->transform().rotation(), football));
    EXPECT_TRUE(same(s.model_of[4]->transform().rotation(), ragbi));
    EXPECT_TRUE(same(s.model_of[13]->transform().rotation(), ufo));
    EXPECT_EQ(s.model_of[13]->child(0)->get_component<eng::Renderer>()->drawn_material(0)->color(), light);
    EXPECT_FALSE(same(s.follower().rotation(), follower));

    s.w.menu.StartgameBool = true;
    // One frame is enough, since the spins advance by a fixed angle per frame.
    s.w.step();
    EXPECT_FALSE(same(s.droid_shell()->transform().rotation(), shell));
    EXPECT_FALSE(same(s.model_of[2]->transform().rotation(), football));
    EXPECT_FALSE(same(s.model_of[4]->transform().rotation(), ragbi));
    EXPECT_FALSE(same(s.model_of[13]->transform().rotation(), ufo));
}

TEST(Cosmetics, SpinsFollowTheirSpeedsFrameByFrame) {
    Showcase s({0, 2, 4});
    s.w.menu.StartgameBool = true;
    // The first step takes each component past its start-up, so the poses below are one ordinary
    // running frame apart.
    s.w.step();
    const eng::Quat shell = s.droid_shell()->transform().local_rotation();
    const eng::Quat football = s.model_of[2]->transform().local_rotation();
    const eng::Quat ragbi = s.model_of[4]->transform().local_rotation();
    s.w.step();
    // Per frame, not per second: the droid's wheel by 5 x TranslateSpeed about its right axis,
    // the football by 1.5 x ShiftSpeed about its right axis, the rugby ball about its forward axis.
    EXPECT_TRUE(same(s.droid_shell()->transform().local_rotation(), shell * eng::euler(1.3f * 5, 0, 0)));
    // That is 22.5 degrees in one frame. The turn is multiplied on the right of the old rotation,
    // which makes it a turn about the model's own axis and not its parent's.
    EXPECT_TRUE(same(s.model_of[2]->transform().local_rotation(), football * eng::euler(15 * 1.5f, 0, 0)));
    EXPECT_TRUE(same(s.model_of[4]->transform().local_rotation(), ragbi * eng::euler(0, 0, 15 * 1.5f)));
}

TEST(Cosmetics, NoSpeedNoSpin) {
    Showcase s({0, 2, 4});
    s.w.menu.StartgameBool = true;
    s.w.player.TranslateSpeed = 0;
    s.w.gameplay.ShiftSpeed = 0;
    // The follower is included because it spins even before the run starts: its speed, too, comes
    // from the values zeroed above.
    const eng::Quat shell = s.droid_shell()->transform().rotation();
    const eng::Quat follower = s.follower().rotation();
    const eng::Quat football = s.model_of[2]->transform().rotation();
    const eng::Quat ragbi = s.model_of[4]->transform().rotation();
    s.w.run_for(0.5f);
    EXPECT_TRUE(same(s.droid_shell()->transform().rotation(), shell));
    EXPECT_TRUE(same(s.follower().rotation(), follower));
    EXPECT_TRUE(same(s.model_of[2]->transform().rotation(), football));
    EXPECT_TRUE(same(s.model_of[4]->transform().rotation(), ragbi));
}

TEST(Cosmetics, EveryFiveHundredthFrameResetsTheModelAndItsHeadEvenBeforeTheStart) {
    for (bool started : {false, true}) {
        Showcase s({2, 4});
        s.w.menu.StartgameBool = started;
        for (int i : {2, 4}) {
            // Head and model are both turned away from identity, so that the reset has something
            // to undo even when nothing spins.
            s.head_of[i]->transform().set_rotation(eng::euler(0, 30, 0));
            s.model_of[i]->transform().set_local_rotation(eng::euler(20, 0, 10));
        }
        while (eng::time().frame_count() < 499) s.w.step();
        for (int i : {2, 4}) {
            EXPECT_FALSE(same(s.model_of[i]->transform().rotation(), k_identity)) << i << started;
            EXPECT_FALSE(same(s.head_of[i]->transform().rotation(), k_identity)) << i << started;
        }
        s.w.step();
        ASSERT_EQ(eng::time().frame_count(), 500u);
        for (int i : {2, 4}) {
            // In the round with the game started, the models also spin in this frame. Ending at
            // exact identity therefore means that the reset comes after the spin.
            EXPECT_TRUE(same(s.model_of[i]->transform().rotation(), k_identity)) << i << started;
            EXPECT_TRUE(same(s.head_of[i]->transform().rotation(), k_identity)) << i << started;
        }
    }
}

TEST(Cosmetics, TheSaucerRollsAndItsPartsPulseRedToYellow) {
    Showcase s({13});
    s.w.menu.StartgameBool = true;
    s.w.run_until(0.3f);
    const eng::Quat before = s.model_of[13]->transform().local_rotation();
    s.w.step();
    // Read after the step, so it is the same clock value the component used for its colours in
    // that frame.
    const float p = eng::pingpong(eng::time().time(), 1.f);
    EXPECT_TRUE(same(s.model_of[13]->transform().local_rotation(), before * eng::euler(0, 0, 5)));
    // The pulse is a plain blend by the clock: red stays at 1 while green climbs toward 0.92. At a
    // factor of 0.5 green would be about 0.46.
    const eng::Color want = eng::lerp(eng::Color{1, 0, 0, 1}, eng::Color{1, 0.92156863f, 0.015686275f, 1}, p);
    for (eng::Transform* c : s.model_of[13]->transform().children())
        if (auto* r = c->game_object()->get_component<eng::Renderer>()) {
            EXPECT_EQ(r->drawn_material(0)->color(), want);
        }

    // A body without parts only rolls.
    eng::GameObject* bare = s.w.scene.create_object("bare");
    // With no children there is nothing to recolour, and the roll must still work: two frames of 5
    // degrees make the 10 checked below.
    bare->add_component<game::space_body_rotate>();
    s.w.step();
    s.w.step();
    EXPECT_TRUE(same(bare->transform().rotation(), eng::euler(0, 0, 10)));
}

TEST(Cosmetics, ThePlaneBanksTowardItsSideWhileAirborneAndThenFlies) {
    Showcase s({14});
    eng::GameObject* plane = s.model_of[14];
    auto* pr = plane->get_component<game::Plane_rotate>();
    ASSERT_NE(pr->plane_anim, nullptr);
    EXPECT_TRUE(same(plane->transform().rotation(), eng::euler(0, -90, 0)));

    // The sign of the head's x picks the side. Here it is negative, and the plane banks toward -90
    // degrees about x.
    s.head_of[14]->transform().set_position({-0.3f, 20, -19.9f});
    s.w.gameplay.Bounce_bool = true;
    s.w.run_for(0.5f);
    EXPECT_FALSE(pr->plane_anim->enabled());
    // Banked most of the way toward (-90, -90, 0) by the overlapping partial steps.
    EXPECT_GT(std::fabs(glm::dot(plane->transform().rotation(), eng::euler(-90, -90, 0))), 0.95f);
    s.w.gameplay.Bounce_bool = false;
    s.w.run_for(1.f);
    EXPECT_GT(std::fabs(glm::dot(plane->transform().rotation(), eng::euler(0, -90, 0))), 0.95f) << "turned back";
    // The animation comes back later than the plane levels out: still off one second after the
    // landing, on again by 1.6 s.
    EXPECT_FALSE(pr->plane_anim->enabled());
    s.w.run_for(0.6f);
    EXPECT_TRUE(pr->plane_anim->enabled());

    // With a gate open it does not bank.
    s.w.gameplay.Bounce_bool = true;
    s.w.gameplay.OpenTGate = true;
    s.w.step();
    EXPECT_TRUE(pr->plane_anim->enabled());
}

TEST(Cosmetics, ThePlaneOverTheMiddleStaysLevelWithItsAnimationOff) {
    Showcase s({14});
    eng::GameObject* plane = s.model_of[14];
    auto* pr = plane->get_component<game::Plane_rotate>();
    // An x of exactly 0 belongs to neither side, so the plane is not banked, yet its animation is
    // still switched off.
    s.head_of[14]->transform().set_position({0, 20, -19.9f});
    s.w.gameplay.Bounce_bool = true;
    s.w.step();
    const eng::Quat level = plane->transform().rotation();
    s.w.run_for(0.5f);
    s.w.gameplay.Bounce_bool = false;
    // Three seconds is well beyond the 1.6 s within which a bank from a side gets its animation
    // back, so it is not merely late.
    s.w.run_for(3.f);
    EXPECT_FALSE(pr->plane_anim->enabled()) << "no run got to enabling it";
    EXPECT_TRUE(same(plane->transform().rotation(), level));
    // A later run from a side enables it again.
    s.head_of[14]->transform().set_position({0.3f, 20, -19.9f});
    s.w.gameplay.Bounce_bool = true;
    s.w.step();
    s.w.gameplay.Bounce_bool = false;
    s.w.run_for(1.6f);
    EXPECT_TRUE(pr->plane_anim->enabled());
}

TEST(Cosmetics, EachPickupAnimationIsResetThreeTenthsOfASecondLater) {
    for (int character : {11, 12}) {
        EffectsWorld w;
        w.set_pref(game::keys::ch_indx, character);
        eng::GameObject* head = w.scene.create_object("HeadBall");
        auto* g = head->add_component<PathGenerator>();
        // The component is here only to carry the routine. Disabling it keeps its own per-frame
        // work out of the test, while routines started on it still run.
        g->set_enabled(false);
        w.player.BallPlayer = head;
        eng::GameObject* model = install_character(w, head, character);
        auto* anim = model->get_component<eng::Animator>();
        const std::string pickup = character == 11 ? "heart_bit" : "vlc_anim";
        w.run_until(1.f);
        // The resting state is read from the animator after a second of play, so one test body
        // serves both characters.
        const std::string rest = anim->current_state();
        ASSERT_NE(rest, pickup);

        const float t0 = eng::time().time();
        auto pick = [&] {
            anim->play(pickup);
            g->start_routine(g->rebind_anim_character());
        };
        pick();
        w.run_until(t0 + 0.1f);
        // A second pickup while the first reset is still pending. Each has its own routine, so
        // resets fall due at 0.3 s and at 0.4 s, and the later pickup does not cancel the earlier
        // one.
        pick();
        w.run_until(t0 + 0.28f);
        EXPECT_EQ(anim->current_state(), pickup) << character;
        // The checks sit 0.02 s either side of each due time, slightly more than one frame of
        // 0.0167 s, so a routine that ends a frame late still passes.
        w.run_until(t0 + 0.32f);
        EXPECT_EQ(anim->current_state(), rest) << "first rebind, " << character;
        // Played without starting a routine, so the return to rest at 0.4 s can only be the work
        // of the second pickup's reset.
        anim->play(pickup);
        w.run_until(t0 + 0.38f);
        EXPECT_EQ(anim->current_state(), pickup) << character;
        w.run_until(t0 + 0.42f);
        EXPECT_EQ(anim->current_state(), rest) << "second rebind, " << character;
    }
}

TEST(Cosmetics, OtherCharactersKeepTheirPickupAnimation) {
    EffectsWorld w;
    w.set_pref(game::keys::ch_indx, 8);  // the bee: an animated character without a pickup reset
    eng::GameObject* head = w.scene.create_object("HeadBall");
    auto* g = head->add_component<PathGenerator>();
    g->set_enabled(false);
    w.player.BallPlayer = head;
    eng::GameObject* model = install_character(w, head, 8);
    auto* anim = model->get_component<eng::Animator>();
    // A stopped animator makes a rebind visible, as rebinding would set it playing again. The half
    // second that follows is longer than the 0.3 s delay of the reset.
    anim->stop();
    g->start_routine(g->rebind_anim_character());
    w.run_for(0.5f);
    EXPECT_FALSE(anim->is_playing()) << "not rebound";
}
