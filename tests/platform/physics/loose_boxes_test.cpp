// Bodies that Bullet moves keep a broadphase box looser than themselves: the box must hold the
// body after every step, whatever it does (rest, fall, get teleported by the game, race along),
// so that no pair is ever missed.
#include "physics_fixture.h"
#include "platform/physics/detail/world_impl.h"

namespace physics_test {

namespace {

struct LooseBoxes : PhysicsTest {
    // Every body in Bullet's world lies inside its broadphase box, grown by nothing.
    void expect_boxes_hold_their_bodies() {
        for (auto& b : world.impl().bodies) {
            if (!b->in_world) continue;
            btRigidBody& body = *b->body;
            btVector3 lo, hi;
            body.getCollisionShape()->getAabb(body.getWorldTransform(), lo, hi);
            const btBroadphaseProxy* proxy = body.getBroadphaseHandle();
            for (int i = 0; i < 3; ++i) {
                EXPECT_LE(proxy->m_aabbMin[i], lo[i]) << b->comp->name() << " axis " << i;
                EXPECT_GE(proxy->m_aabbMax[i], hi[i]) << b->comp->name() << " axis " << i;
            }
        }
    }
};

}  // namespace

TEST_F(LooseBoxes, BoxesHoldRestingFallingTeleportedAndRacingBodies) {
    box("Floor", {0, 0, 0}, {20, 1, 20});
    GameObject* resting = ball("Resting", {0, 1.0f, 0}, 0.5f);
    GameObject* falling = ball("Falling", {3, 12, 0}, 0.5f);
    GameObject* moved = ball("Moved", {-3, 1.0f, 0}, 0.5f);
    GameObject* racing = ball("Racing", {0, 5, -8}, 0.2f, false);
    body(racing)->set_velocity({0, 0, 40});
    for (int i = 0; i < 120; ++i) {
        // The game pulls this one to and fro, as the chain follow does.
        moved->transform().set_position({-3 + 0.3f * static_cast<float>(i % 3), 1.0f, 0});
        steps(1);
        expect_boxes_hold_their_bodies();
        if (HasFailure()) return;
    }
    EXPECT_NEAR(resting->transform().position().y, 1.0f, 0.02f);
    EXPECT_NEAR(falling->transform().position().y, 1.0f, 0.05f);  // landed
}

TEST_F(LooseBoxes, ARacingBallEntersAndLeavesEveryGateItPasses) {
    std::vector<Recorder*> gates;
    for (int i = 0; i < 20; ++i)
        gates.push_back(recorder(box("Gate", {0, 0, 0.6f * static_cast<float>(i)}, {1, 1, 0.05f}, false, true)));
    GameObject* racer = ball("Racer", {0, 0, -1}, 0.1f, false);
    body(racer)->set_velocity({0, 0, 6});  // 12 cm a step: past each gate's box in two or three steps
    steps(150);
    for (Recorder* g : gates)
        EXPECT_EQ(g->log, (std::vector<std::string>{"trigger_enter Racer", "trigger_exit Racer"}));
}

}  // namespace physics_test
