// The chain: followers appended behind the last ball, named by number, and pulled after the
// ball ahead of them every physics step.
#include "platform/physics/rigidbody.h"
#include "platform/prefs/prefs.h"
#include "platform/render/renderer.h"
#include "tests/game/chain/chain_fixture.h"

namespace chain_test {
namespace {

using Chain = ChainRun;

// Bodies[0] is the head, so the first follower joins at size 1 and takes the number 1. After three
// joins the size is 4 and the last follower is number 3.
TEST_F(Chain, FollowersAreNumberedByTheChainSizeWhenTheyJoin) {
    start();
    gen()->AlterColor = {10, 200, 30, 255};
    grow_chain(3);
    ASSERT_EQ(gen()->Bodies.size(), 4u);
    EXPECT_EQ(gen()->Bodies[1]->name(), "followBall 1");
    EXPECT_EQ(gen()->Bodies[3]->name(), "followBall 3");
    for (size_t i = 1; i < 4; ++i) {
        eng::GameObject* b = gen()->Bodies[i];
        EXPECT_EQ(b->layer(), 13);
        EXPECT_EQ(b->tag(), "FollowBall");
        EXPECT_FALSE(b->get_component<eng::Collider>()->is_trigger());
        EXPECT_FALSE(b->get_component<eng::Rigidbody>()->is_kinematic());
        EXPECT_EQ(eng::Color32::from(b->get_component<eng::Renderer>()->drawn_material(0)->color()),
                  (eng::Color32{10, 200, 30, 255}));
    }
    // Spawned 0.3 behind the ball that was last.
    EXPECT_NEAR(gen()->Bodies[2]->transform().position().z, gen()->Bodies[1]->transform().position().z - 0.3f, 1e-4);

    // A burn shortens the chain; the next follower takes the freed number again.
    gen()->BurnScore_ball();
    // The burn takes the size from 4 to 3, so the new follower is number 3 again. A counter that
    // only went up would name it 4.
    gen()->CreateBall();
    EXPECT_EQ(gen()->Bodies.back()->name(), "followBall 3");
}

TEST_F(Chain, NearFollowerIsPulledAndFarFollowerOnlyHasItsVelocityBlended) {
    start();
    grow_chain(2);
    // Fixed here so that the two gaps fall on either side of it: the near follower is about 0.54
    // from the head (0.2 aside, 0.5 behind), the far one 3 behind the near one.
    gen()->MinDis = 1.0f;
    eng::GameObject* near = gen()->Bodies[1];
    eng::GameObject* far = gen()->Bodies[2];
    const eng::Vec3 head_pos = head()->transform().position();
    near->transform().set_position(head_pos + eng::Vec3{0.2f, 0, -0.5f});
    far->transform().set_position(near->transform().position() + eng::Vec3{0, 0, -3});
    head()->get_component<eng::Rigidbody>()->set_velocity({0, 2, 0});
    near->get_component<eng::Rigidbody>()->set_velocity({0, 0, 0});
    far->get_component<eng::Rigidbody>()->set_velocity({1, 0, 0});
    const eng::Vec3 far_before = far->transform().position();
    const eng::Vec3 near_before = near->transform().position();

    gen()->fixed_update();

    // Timer is the fraction of the remaining way covered in one 0.02 s step. A ShiftSpeed of 7,
    // for example, gives 0.02 * 12 = 0.24.
    const float timer = 0.02f * (gen()->ShiftSpeed + 5);  // the tutorial has been seen
    EXPECT_FLOAT_EQ(gen()->Timer, timer);
    EXPECT_FLOAT_EQ(gen()->VelocityTimer, 0.02f * gen()->bounceSpeed);
    // A follower aims 0.12 behind the ball ahead, not at its centre.
    const eng::Vec3 target = head()->transform().position() + eng::Vec3{0, 0, -0.12f};
    const eng::Vec3 expect_near = near_before + (target - near_before) * timer;
    EXPECT_NEAR(near->transform().position().x, expect_near.x, 1e-4);
    EXPECT_NEAR(near->transform().position().z, expect_near.z, 1e-4);
    // Farther than MinDis from the ball ahead: it stays put ...
    EXPECT_EQ(far->transform().position(), far_before);
    // DistanceValue holds the last pair measured. It matches the near ball's new place, so
    // followers are handled from the head backwards, each against a ball already moved.
    EXPECT_NEAR(gen()->DistanceValue, eng::distance(far_before, near->transform().position()), 1e-4);
    // ... and its velocity turns toward the ball ahead's by VelocityTimer.
    const eng::Vec3 v = far->get_component<eng::Rigidbody>()->velocity();
    // The ball ahead started with no sideways speed, so a value strictly between 0 and 1 shows a
    // partial blend, neither left alone nor copied whole.
    EXPECT_LT(v.x, 1.f);
    EXPECT_GT(v.x, 0.f);
}

TEST_F(Chain, HeadAloneLeavesTheFollowStepIdle) {
    start();
    // A marker value: if it is still there after the step, Timer was not written.
    gen()->Timer = -1;
    gen()->fixed_update();
    EXPECT_FLOAT_EQ(gen()->Timer, -1);
}

TEST_F(Chain, TutorialFlagChangingMidRunChangesTheFollowRateAtTheNextStep) {
    start({{"third_slide", 0}});
    grow_chain(1);
    gen()->fixed_update();
    EXPECT_FLOAT_EQ(gen()->Timer, 0.02f * (gen()->ShiftSpeed + 10));
    // Written with no restart, so the rate follows only if the step reads the preference again; a
    // value kept from the start would still add 10.
    eng::prefs().set_int("third_slide", 1);
    gen()->fixed_update();
    EXPECT_FLOAT_EQ(gen()->Timer, 0.02f * (gen()->ShiftSpeed + 5));
}

TEST_F(Chain, ForwardPushAfterTheFinishEvenWithTheHeadAlone) {
    start();
    h().run_for(0.5f);
    auto* rb = head()->get_component<eng::Rigidbody>();
    const float vz = rb->velocity().z;
    gen()->LevelFinished = true;
    // The follow step is idle for a lone head, so this gain in speed has to come from code that
    // does not depend on followers.
    h().step(6);
    EXPECT_GT(rb->velocity().z, vz + 1.f);
}

}  // namespace
}  // namespace chain_test
