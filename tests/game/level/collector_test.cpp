// Collector hoops: the roll on creation, the spin per frame, the burst and the chain strip, and
// the take-out that recycles a passed hoop.
#include "game/level/collector.h"

#include <gtest/gtest.h>

#include "game/chain/path_generator.h"
#include "game/menu/menu_ui.h"
#include "game/player/player.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_renderer.h"
#include "tests/game/level/track_probe.h"
#include "tests/support/game_harness.h"

using namespace track_test;
using PathgeneratorNS::PathGenerator;

namespace {

// The component sits on the hoop's first child, not on the hoop object that collectorlst holds.
// The hoop must have that child, as there is no null check.
game::Collector* collector_of(eng::GameObject* hoop) { return hoop->child(0)->get_component<game::Collector>(); }

// Each test gets a fresh harness, so changes to the chain, the records or the hoop list do not
// carry over. The generator pointer belongs to that harness's game and is valid only while h_
// lives.
class Hoops : public ::testing::Test {
protected:
    void SetUp() override {
        h_ = std::make_unique<test::GameHarness>(5, progress(1, 25, 0));
        ASSERT_TRUE(h_->started()) << h_->error();
        gen_ = PathGenerator::alter_addpath;
        ASSERT_NE(gen_, nullptr);
        ASSERT_NE(game::Menu_Ui::menu_ui_alter, nullptr);
    }
    // A chain ball: tagged "FollowBall", with a collider and a coloured renderer.
    eng::GameObject* chain_ball(const std::string& name, eng::Color colour) {
        eng::GameObject* b = h_->scene().create_object(name);
        b->set_tag("FollowBall");
        // The z comes from the current chain length, so balls pushed one at a time stand apart:
        // with the head alone in Bodies they get z 1, 2, 3. A ball not yet pushed does not advance
        // it.
        b->transform().set_position({300, 0, static_cast<float>(gen_->Bodies.size())});
        b->add_component<eng::SphereCollider>();
        b->add_component<eng::MeshRenderer>()->material()->set_color(colour);
        return b;
    }
    int count_named(const std::string& name) {
        int n = 0;
        // Objects already marked for destruction stay among the roots until they are removed, so
        // they are left out of the count.
        for (eng::GameObject* r : h_->scene().roots()) n += r->name() == name && !r->pending_destroy();
        return n;
    }
    std::unique_ptr<test::GameHarness> h_;
    PathGenerator* gen_ = nullptr;
};

TEST_F(Hoops, EachHoopIsRolledByOneTableAngleAndArmedOnCreation) {
    for (eng::GameObject* hoop : builder().collectorlst) {
        game::Collector* c = collector_of(hoop);
        // The index range is asserted before the index is used on the five-entry angle table
        // below.
        ASSERT_GE(c->rnd_rotate, 0);
        ASSERT_LT(c->rnd_rotate, 5);
        EXPECT_TRUE(eng::same_rotation(hoop->transform().rotation(),
                                       eng::euler(0, 180, c->rotation_deg[static_cast<size_t>(c->rnd_rotate)])));
        EXPECT_TRUE(c->expo_bool);
    }
}

// Both records are set in each case because either one above 16 is enough to start the spin; the
// last two cases raise one and leave the other at 0.
struct SpinCase {
    const char* name;
    bool started;
    int best, score;
    bool spins;
};
// GoogleTest finds this by argument lookup and prints the case name in place of the struct's raw
// bytes.
void PrintTo(const SpinCase& c, std::ostream* os) { *os << c.name; }

// Adds the parameter to the existing fixture, so TEST_P can use the Hoops helpers as well as
// GetParam.
class HoopSpin : public Hoops, public ::testing::WithParamInterface<SpinCase> {};

// The spin is the hoop's own z turn of collector_rotate_speed degrees per frame, positive for
// the rolls 90, 90 and -45 and negative for -90 and 45.
TEST_P(HoopSpin, SpinsOnlyOnceStartedWithARecordAbove16) {
    const SpinCase& c = GetParam();
    game::Menu_Ui::menu_ui_alter->StartgameBool = c.started;
    gen_->best_Record = c.best;
    gen_->Score_record = c.score;
    gen_->collector_rotate_speed = 2;
    std::vector<eng::Quat> before;
    // The hoops start at different rolls, so each one is compared with its own earlier rotation.
    for (eng::GameObject* hoop : builder().collectorlst) before.push_back(hoop->transform().rotation());
    h_->step(10);
    for (size_t i = 0; i < before.size(); ++i) {
        game::Collector* col = collector_of(builder().collectorlst[i]);
        // Entries 2 and 3 of the angle table are the rolls that spin the negative way.
        float sign = (col->rnd_rotate == 2 || col->rnd_rotate == 3) ? -1.f : 1.f;
        // Ten frames at 2 degrees make 20. Multiplying on the right turns about the hoop's own z
        // axis; on the left it would turn about the world's, which differs because of the 180
        // degree yaw.
        eng::Quat expected = c.spins ? before[i] * eng::euler(0, 0, sign * 20.f) : before[i];
        EXPECT_TRUE(eng::same_rotation(builder().collectorlst[i]->transform().rotation(), expected)) << "hoop " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Records, HoopSpin,
                         ::testing::Values(SpinCase{"not_started", false, 50, 50, false},
                                           SpinCase{"both_records_16", true, 16, 16, false},
                                           SpinCase{"total_17", true, 17, 0, true},
                                           SpinCase{"score_17", true, 0, 17, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Hoops, TheSpinIsPerFrameSoTwiceTheFrameRateSpinsTwiceAsFast) {
    game::Menu_Ui::menu_ui_alter->StartgameBool = true;
    gen_->Score_record = 20;
    gen_->collector_rotate_speed = 0.5f;
    eng::Transform& hoop = builder().collectorlst[0]->transform();
    auto turned = [&](const eng::Quat& from) {
        // The angle between two rotations is twice the arc cosine of their dot product. The
        // absolute value is needed since q and -q are the same rotation, and the clamp keeps
        // rounding just above 1 from giving NaN. The result has no sign, so the hoop's spin
        // direction does not matter.
        return 2.f * std::acos(std::min(1.f, std::fabs(glm::dot(from, hoop.rotation())))) * eng::k_rad2deg;
    };
    eng::Quat q0 = hoop.rotation();
    h_->run_for(0.5f, 1.f / 60.f);
    const float at_60 = turned(q0);
    // Measured afresh, so the second figure holds only the turn made at 120 frames per second.
    q0 = hoop.rotation();
    h_->run_for(0.5f, 1.f / 120.f);
    const float at_120 = turned(q0);
    // Half a second is 30 frames at 60 and 60 frames at 120; at 0.5 degrees each that is 15 and
    // 30. The tolerance of 0.6 covers one frame more or less.
    EXPECT_NEAR(at_60, 15.f, 0.6f);
    EXPECT_NEAR(at_120, 30.f, 0.6f);
}

TEST_F(Hoops, ABallBelowTheQuotaNeitherBurstsNorStrips) {
    for (int i = 1; i <= 3; ++i) gen_->Bodies.push_back(chain_ball("chain " + std::to_string(i), eng::Color::white()));
    // One short of the quota. The trigger handler is called directly, so neither physics nor
    // timing decides whether the contact happens.
    gen_->CollectorPrfCnt = 14;
    gen_->amount_ball_recive = 15;
    game::Collector* c = collector_of(builder().collectorlst[0]);
    c->on_trigger_enter(gen_->Bodies[1]->get_component<eng::Collider>());
    EXPECT_EQ(gen_->Bodies.size(), 4u);
    EXPECT_TRUE(c->expo_bool);
    EXPECT_EQ(count_named("little_ball"), 0);
}

// Head plus five: one pass takes positions 1, 3 and 5; the next ball strips again but the
// burst went off once, ten balls of one size in the colour of the first ball through.
TEST_F(Hoops, AQualifyingBallStripsEverySecondBallAndBurstsOnce) {
    const eng::Color red{1, 0, 0, 1};
    std::vector<eng::GameObject*> balls;
    for (int i = 1; i <= 5; ++i) {
        // Only the first ball is red, so the burst's colour shows which ball it was taken from.
        balls.push_back(chain_ball("chain " + std::to_string(i), i == 1 ? red : eng::Color{0, 0, 1, 1}));
        gen_->Bodies.push_back(balls.back());
    }
    eng::GameObject* head = gen_->Bodies[0];
    // Equal to the quota, which already qualifies: the limit is inclusive.
    gen_->CollectorPrfCnt = gen_->amount_ball_recive = 15;
    game::Collector* c = collector_of(builder().collectorlst[0]);

    c->on_trigger_enter(balls[0]->get_component<eng::Collider>());
    // The chain goes from six to three. A ball at chain position n is balls[n - 1], so the
    // survivors at positions 2 and 4 are balls[1] and balls[3].
    ASSERT_EQ(gen_->Bodies.size(), 3u);
    EXPECT_EQ(gen_->Bodies[0], head);
    EXPECT_EQ(gen_->Bodies[1], balls[1]);
    EXPECT_EQ(gen_->Bodies[2], balls[3]);
    // No frame is stepped in this test, so the stripped balls are only marked for destruction and
    // can still be read here and below.
    for (int i : {0, 2, 4}) EXPECT_TRUE(balls[static_cast<size_t>(i)]->pending_destroy()) << "ball " << i + 1;
    EXPECT_FALSE(c->expo_bool);
    EXPECT_EQ(c->DetroyBallPos, balls[0]->transform().position());
    EXPECT_EQ(c->AlterColor, (eng::Color32{255, 0, 0, 255}));

    std::vector<eng::GameObject*> burst;
    for (eng::GameObject* r : h_->scene().roots())
        if (r->name() == "little_ball") burst.push_back(r);
    ASSERT_EQ(burst.size(), 10u);
    for (eng::GameObject* b : burst) {
        EXPECT_EQ(b->transform().local_scale(), burst[0]->transform().local_scale());
        EXPECT_EQ(eng::Color32::from(b->get_component<eng::Renderer>()->material()->color()), c->AlterColor);
    }
    // The common size must also be one of the collector's own listed sizes, compared exactly.
    bool listed = false;
    for (auto& s : c->littlballsze) listed |= s == burst[0]->transform().local_scale();
    EXPECT_TRUE(listed);

    // The chain is now head, balls[1], balls[3]. This pass removes position 1 only, which leaves
    // the head and balls[3]. Since expo_bool is already false, the count of little balls stays at
    // ten.
    c->on_trigger_enter(balls[1]->get_component<eng::Collider>());
    ASSERT_EQ(gen_->Bodies.size(), 2u);
    EXPECT_EQ(gen_->Bodies[1], balls[3]);
    EXPECT_EQ(count_named("little_ball"), 10) << "no second burst";
}

TEST_F(Hoops, AHeadAloneIsNotStripped) {
    gen_->CollectorPrfCnt = gen_->amount_ball_recive = 15;
    // Tagged and qualifying like a chain ball but left out of Bodies, so the pass reaches the
    // strip with nothing behind the head to remove.
    eng::GameObject* ball = chain_ball("passing", eng::Color::white());  // not in the chain
    collector_of(builder().collectorlst[0])->on_trigger_enter(ball->get_component<eng::Collider>());
    EXPECT_EQ(gen_->Bodies.size(), 1u);
}

// A ball tagged "Player" entering hoop 0's trigger volume: 1.5 s later the hoop is moved to the back of the list,
// parked at the slot of the last piece's hoop, reset and switched off.
TEST_F(Hoops, TheHeadPassingThroughTakesTheHoopOutAfterOneAndAHalfSeconds) {
    auto& b = builder();
    // A copy, because the take-out reorders the live list while b still refers to it.
    const std::vector<eng::GameObject*> before = b.collectorlst;
    eng::GameObject* hoop = before[0];
    game::Collector* c = collector_of(hoop);
    // The two parts are moved and the collector disarmed beforehand; otherwise the reset checks at
    // the end would pass on a hoop that was never reset.
    hoop->child(1)->transform().set_local_position({0, -1.2f, 1.485f});  // as if lowered
    hoop->child(2)->transform().set_local_position({0, -2.f, 1});
    c->expo_bool = false;

    eng::GameObject* probe = h_->scene().create_object("probe");
    probe->set_tag("Player");
    // Placed inside the trigger volume so that the physics step reports the contact, unlike the
    // tests that call the handler themselves.
    probe->transform().set_position(hoop->transform().position() + eng::Vec3{0, 1, 0});
    probe->transform().set_local_scale(eng::Vec3{0.15f});
    probe->add_component<eng::SphereCollider>();
    h_->step(3);
    EXPECT_TRUE(hoop->active_self()) << "not before 1.5 s";
    // With the three steps before it this makes about 1.65 s, just past the 1.5 s delay.
    h_->run_for(1.6f);

    ASSERT_EQ(b.collectorlst.size(), before.size());
    EXPECT_EQ(b.collectorlst.front(), before[1]);
    EXPECT_EQ(b.collectorlst.back(), hoop);
    EXPECT_FALSE(hoop->active_self());
    EXPECT_TRUE(c->expo_bool);
    EXPECT_EQ(hoop->child(1)->transform().local_position(), (eng::Vec3{0, -0.054f, 1.485f}));
    EXPECT_EQ(hoop->child(2)->transform().local_position(), (eng::Vec3{0, 0, 1}));
    eng::Transform& last = b._path.back()->transform();
    // The slot is measured from the last piece's centre: half its length reaches its far end, and
    // 20 more goes beyond it. A piece 40 long would put the hoop 40 ahead of that centre.
    const eng::Vec3 slot = last.position() + eng::Vec3{0, 19.85f, last.local_scale().z * 0.5f + 20};
    EXPECT_NEAR(eng::distance(hoop->transform().position(), slot), 0, 1e-3f);
}

// A second contact of the head with the same hoop must not take out the hoop ahead: every
// hoop stays listed exactly once.
TEST_F(Hoops, ARepeatedHeadContactTakesOutOnlyThatHoop) {
    auto& b = builder();
    const std::vector<eng::GameObject*> before = b.collectorlst;
    game::Collector* c = collector_of(before[0]);
    eng::Collider* head = game::Player::Player_alter->BallPlayer->get_component<eng::Collider>();
    c->on_trigger_enter(head);
    h_->step(2);
    // Arrives while the first take-out is still waiting. If it started another that removed the
    // front of the list, before[1] would be sent to the back as well.
    c->on_trigger_enter(head);
    // Counted from the second contact, so a take-out started by it would also have finished by
    // now.
    h_->run_for(1.7f);
    // The old order turned by one place: hoops A, B, C must end as B, C, A. Comparing whole lists
    // catches a hoop that is lost, repeated or out of order.
    std::vector<eng::GameObject*> expected(before.begin() + 1, before.end());
    expected.push_back(before[0]);
    EXPECT_EQ(b.collectorlst, expected);
    EXPECT_TRUE(before[1]->active_self()) << "the hoop ahead stays in play";
}

}  // namespace
