// The gate reward sequence and the two-piece burst of the gameplay component.
#include <gtest/gtest.h>

#include <set>

#include "platform/anim/animator.h"
#include "platform/core/time.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/ui_text.h"
#include "tests/game/effects/effects_world.h"

using namespace effects_test;

namespace {

// The gameplay component with the score badge, the reward text and the crown sparkle that the
// reward sequence drives, bound before its creation hooks run as a scene load binds them.
struct RewardWorld {
    // Declared first so that the scene exists before the constructor body fills the pointers
    // below, which all refer to objects in it.
    EffectsWorld w;
    PathGenerator* g = nullptr;
    eng::UiText* reward = nullptr;
    eng::UiText* badge = nullptr;
    eng::Animator* badge_anim = nullptr;
    eng::ParticleSystem* sparkle = nullptr;

    RewardWorld() {
        eng::GameObject* score = w.scene.create_object("Score_anim");
        badge = score->add_component<eng::UiText>();
        badge_anim = score->add_component<eng::Animator>();
        auto crown = std::make_shared<eng::AnimationClip>();
        // The crown state has a real length while idle is an empty clip, so the current state's
        // name tells whether the crown was triggered.
        crown->length = 0.4f;
        badge_anim->add_state("Score_crown", crown);
        badge_anim->add_state("idle", std::make_shared<eng::AnimationClip>());
        badge_anim->set_default_state("idle");
        eng::GameObject* plus = w.scene.create_object("Pluse_Socre");
        reward = plus->add_component<eng::UiText>();
        // Hidden at the start, so the first time a test sees it enabled is the sequence's doing.
        reward->set_enabled(false);
        eng::GameObject* sparkle_obj = w.scene.create_object("Crown_sparkle");
        sparkle = sparkle_obj->add_component<eng::ParticleSystem>();
        sparkle->looping = false;
        sparkle->stop(true);  // added after the scene load: it has already played on awake

        // A dormant object holds back its creation hooks. The three references are assigned first
        // and make_live then runs the hooks with them in place; a live object would run them with
        // the fields still unset.
        eng::GameObject* head = w.scene.create_dormant("HeadBall");
        g = head->add_component<PathGenerator>();
        g->Score_anim = score;
        g->Pluse_Socre = plus;
        g->crown_particle_score = sparkle;
        w.scene.make_live(head);
        g->set_enabled(false);  // only the reward sequence is under test
        // With a starting score of 3, one reward gives 17 and two give 31, so a missed or doubled
        // reward shows in the total.
        g->amount_ball_recive = 14;
        g->Score_record = 3;
    }
};

}  // namespace

TEST(GateReward, AddsTheRewardOneSecondAfterTheGateOpensAndShowsItFromTwoAndAHalfToFourAndAHalf) {
    RewardWorld r;
    r.w.run_until(2.f);
    // Times are measured from here, since the clock is already at about 2 s when the routine
    // starts.
    const float opened = eng::time().time();
    r.g->start_routine(r.g->make_plus_score());

    // Minus one means not seen yet. Each event is recorded on the first frame that shows it, so
    // later frames cannot overwrite the time.
    float added_at = -1, shown_from = -1, hidden_at = -1;
    while (eng::time().time() < opened + 5.f) {
        r.w.step();
        const float t = eng::time().time() - opened;
        // The badge component's own text object is checked in the same frame as the score, before
        // the on-screen reward text appears.
        if (added_at < 0 && r.g->Score_record != 3) {
            added_at = t;
            EXPECT_EQ(r.g->Score_record, 17);
            EXPECT_EQ(r.g->plus_score_txtmesh->text(), "+14");
            EXPECT_EQ(r.g->plus_score_txtmesh->color(), eng::Color::white());
        }
        if (shown_from < 0 && r.reward->enabled()) {
            shown_from = t;
            EXPECT_EQ(r.reward->text(), "+14");
        }
        // Needs shown_from first, because the text is also disabled before it has ever appeared.
        if (shown_from >= 0 && hidden_at < 0 && !r.reward->enabled()) hidden_at = t;
    }
    // A wait can end only on a frame, so an event may be seen up to one frame late. The lower
    // bounds allow just rounding: the score may rise between 0.9999 s and about 1.0168 s.
    const float frame = 1.f / 60.f + 1e-4f;
    EXPECT_GE(added_at, 1.f - 1e-4f);
    EXPECT_LE(added_at, 1.f + frame);
    EXPECT_GE(shown_from, 2.5f - 1e-4f);
    EXPECT_LE(shown_from, 2.5f + frame);
    EXPECT_GE(hidden_at, 4.5f - 1e-4f);
    EXPECT_LE(hidden_at, 4.5f + frame);
    EXPECT_EQ(r.g->Score_record, 17) << "raised exactly once";
    EXPECT_EQ(r.badge->text(), "17");
    EXPECT_EQ(r.badge->color(), (eng::Color{0.04f, 0.055f, 0.055f, 1}));
}

TEST(GateReward, TheBadgeCrownsHalfASecondAfterTheScoreRises) {
    RewardWorld r;
    r.w.run_until(1.f);
    r.g->start_routine(r.g->make_plus_score());
    // The score rises at 1 s and the crown follows at 1.5 s. The checks at 1.45 s and 1.55 s sit
    // on either side of that moment, with about three frames to spare each way.
    r.w.run_for(1.45f);
    EXPECT_NE(r.badge_anim->current_state(), "Score_crown");
    EXPECT_FALSE(r.sparkle->is_playing());
    r.w.run_for(0.1f);
    EXPECT_EQ(r.badge_anim->current_state(), "Score_crown");
    EXPECT_TRUE(r.sparkle->is_playing());
    EXPECT_EQ(r.badge->text(), "17");
}

TEST(GateReward, TwoGatesInQuickSuccessionEachAddTheirRewardOnce) {
    RewardWorld r;
    r.w.run_until(1.f);
    r.g->start_routine(r.g->make_plus_score());
    r.w.run_for(0.5f);
    r.g->start_routine(r.g->make_plus_score());
    // Now 1.6 s after the first start and 1.1 s after the second, so both one-second waits are
    // over and the score is 3 + 14 + 14 = 31.
    r.w.run_for(1.1f);
    EXPECT_EQ(r.g->Score_record, 3 + 14 + 14);
    // The reward shown is read when it is shown: a new quota meanwhile is what the text says.
    r.g->amount_ball_recive = 20;
    // Long enough for both sequences to end: the second hides its text 5 s after the first start,
    // and this run reaches 6.6 s.
    r.w.run_for(5.f);
    EXPECT_EQ(r.g->Score_record, 3 + 14 + 14);
    EXPECT_FALSE(r.reward->enabled());
}

TEST(GateReward, TheScreenTextShowsTheRewardReadWhenItAppears) {
    RewardWorld r;
    r.w.run_until(1.f);
    r.g->start_routine(r.g->make_plus_score());
    r.w.run_for(1.2f);
    // At 1.2 s the 14 has already been added but the text is not up until 2.5 s. Changing the
    // quota between the two separates the reads: the score stays at 17 while the text says +20.
    r.g->amount_ball_recive = 20;
    r.w.run_for(1.4f);
    EXPECT_TRUE(r.reward->enabled());
    EXPECT_EQ(r.reward->text(), "+20");
    EXPECT_EQ(r.g->Score_record, 17);
}

namespace {

// A burst piece that is only a ball to look at.
class PieceTemplate : public eng::Template {
public:
    PieceTemplate() : eng::Template("TestPiece") {}
    eng::GameObject* build(eng::Scene& scene, eng::Transform* parent, const eng::Vec3* pos,
                           const eng::Quat* rot) const override {
        // A null position or rotation leaves the new object's default, as both pointers are
        // optional.
        eng::GameObject* o = scene.create_object("piece", parent);
        if (pos) o->transform().set_position(*pos);
        if (rot) o->transform().set_rotation(*rot);
        o->add_component<eng::MeshRenderer>();
        return o;
    }
};

}  // namespace

TEST(Burst, MakesExactlyTwoPiecesOfTheListedSizesInTheBallsColour) {
    EffectsWorld w;
    PieceTemplate piece;
    eng::GameObject* head = w.scene.create_object("HeadBall");
    auto* g = head->add_component<PathGenerator>();
    g->set_enabled(false);
    g->ExppBall = &piece;
    // Green is 51 so that the byte to float conversion is checked on a value other than 0 or 1: 51
    // / 255 is 0.2.
    g->AlterColor = eng::Color32{255, 51, 0, 255};
    w.step();

    // Sizes are looked up by exact float equality, so a piece must carry one of these very values
    // and not a computed neighbour.
    const std::set<float> sizes{0.05f, 0.07f, 0.09f, 0.1f};
    std::set<float> seen;
    int same = 0, bursts = 200;
    for (int b = 0; b < bursts; ++b) {
        // The point moves 0.1 along x with each burst, so pieces left at an earlier burst's
        // position would miss the distance check.
        g->DestroyBallPos = eng::Vec3{0.1f * b, 20.f, -19.9f};
        const size_t before = w.scene.roots().size();
        g->Explosion_Events();
        auto roots = w.scene.roots();
        ASSERT_EQ(roots.size(), before + 2);
        float s[2];
        for (int k = 0; k < 2; ++k) {
            // New roots are appended, so the two pieces sit at the old count and the one after it.
            eng::GameObject* p = roots[before + static_cast<size_t>(k)];
            const eng::Vec3 sc = p->transform().local_scale();
            ASSERT_TRUE(sizes.count(sc.x)) << sc.x;
            EXPECT_EQ(sc.x, sc.y);
            EXPECT_EQ(sc.x, sc.z);
            s[k] = sc.x;
            seen.insert(sc.x);
            EXPECT_NEAR(eng::distance(p->transform().position(), g->DestroyBallPos), 0.f, 1e-5f);
            const eng::Color c = p->get_component<eng::Renderer>()->drawn_material(0)->color();
            EXPECT_EQ(c, (eng::Color{1.f, 51 / 255.f, 0.f, 1.f}));
        }
        same += s[0] == s[1];
        for (auto* p : roots)
            if (p != head && p->name() == "piece") w.scene.destroy(p);
        // Stepping a frame after the destroy calls lets the old pieces go before the next burst
        // takes its count.
        w.step();
    }
    EXPECT_EQ(seen, sizes) << "every size turns up";
    // Drawn independently: the two pieces match about a quarter of the time.
    EXPECT_GT(same, bursts / 8);
    EXPECT_LT(same, bursts / 2);
}
