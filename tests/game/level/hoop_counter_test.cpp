// The count on each collector hoop of the real scene: the balls counted toward the gate over the
// balls the gate needs, green exactly when the take-off will open it, upright above the ring.
#include <gtest/gtest.h>

#include "game/chain/path_generator.h"
#include "game/level/hoop_counter.h"
#include "game/level/pathmaker.h"
#include "game/player/player.h"
#include "platform/render/camera.h"
#include "platform/render/text_mesh.h"
#include "tests/game/level/track_probe.h"
#include "tests/support/game_harness.h"

using namespace track_test;

namespace {

eng::TextMesh* counter_of(eng::GameObject* hoop) {
    for (eng::Transform* c : hoop->transform().children())
        if (c->game_object()->get_component<game::HoopCounter>()) return c->game_object()->get_component<eng::TextMesh>();
    return nullptr;
}

TEST(HoopCounter, ShowsCountAndQuotaGreenOnceTheGateWillOpen) {
    test::GameHarness h(2, progress(1, 8));
    ASSERT_TRUE(h.started()) << h.error();
    h.step();
    PathGenerator* g = PathGenerator::alter_addpath;
    g->amount_ball_recive = 14;
    struct Case {
        int have;
        bool enough;
    };
    for (Case c : {Case{1, false}, Case{13, false}, Case{14, true}, Case{20, true}}) {
        g->CollectorPrfCnt = c.have;
        h.step();
        for (eng::GameObject* hoop : builder().collectorlst) {
            eng::TextMesh* t = counter_of(hoop);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->text(), std::to_string(c.have) + "/14");
            const auto* k = t->game_object()->get_component<game::HoopCounter>();
            EXPECT_EQ(t->color(), c.enough ? k->enough_color : k->short_color) << c.have;
        }
    }
}

TEST(HoopCounter, StaysUprightAboveTheRingWhileTheHoopSpins) {
    test::GameHarness h(2, progress(1, 8));
    ASSERT_TRUE(h.started()) << h.error();
    h.step();
    eng::GameObject* hoop = builder().collectorlst[0];
    for (float roll : {0.f, 37.f, 180.f}) {
        hoop->transform().set_rotation(eng::euler(0, 180, roll));
        h.step();
        eng::TextMesh* t = counter_of(hoop);
        const eng::Vec3 d = t->transform().position() - hoop->transform().position();
        EXPECT_NEAR(d.x, 0, 1e-4f);
        EXPECT_GT(d.y, 2.1f) << "above the ring (radius 2)";
        EXPECT_NEAR(d.z, 0, 1e-4f);
        EXPECT_TRUE(eng::same_rotation(t->transform().rotation(), eng::Quat{1, 0, 0, 0})) << roll;
    }
}

TEST(HoopCounter, OnlyAHoopAheadInARunShowsItsCount) {
    test::GameHarness h(2, progress(1, 8));
    ASSERT_TRUE(h.started()) << h.error();
    h.step();
    eng::GameObject* hoop = builder().collectorlst[0];
    const eng::Vec3 head = PathGenerator::alter_addpath->Bodies[0]->transform().position();
    // On the start screen no hoop shows a count (the first one would sit on the title).
    hoop->transform().set_position({0, head.y, head.z + 3});
    h.step();
    EXPECT_FALSE(counter_of(hoop)->enabled()) << "before the run";
    ASSERT_TRUE(h.press("StartGame"));
    h.run_for(0.5f);  // past the start's placing of the head ball and the camera
    const eng::Vec3 head_now = PathGenerator::alter_addpath->Bodies[0]->transform().position();
    hoop->transform().set_position({0, head_now.y, head_now.z + 3});
    h.step();
    EXPECT_TRUE(counter_of(hoop)->enabled()) << "ahead of the head";
    hoop->transform().set_position({0, head_now.y, head_now.z - 1});
    h.step();
    EXPECT_FALSE(counter_of(hoop)->enabled()) << "passed: it would sweep by the camera";
    // A camera that comes up to a hoop still ahead (held here where it would fly): the count a
    // metre before the lens would fill the screen.
    eng::Camera* cam = eng::Camera::main();
    ASSERT_NE(cam, nullptr);
    game::Player::Player_alter->Camfix = true;
    cam->transform().set_position(head_now + eng::Vec3{0, 4, 10});
    hoop->transform().set_position({0, head_now.y + 4 - 2.55f, head_now.z + 9});
    h.step();
    EXPECT_FALSE(counter_of(hoop)->enabled()) << "by the camera";
    game::Player::Player_alter->Camfix = false;
    // Once the run has ended no hoop shows a count.
    hoop->transform().set_position({0, head_now.y, head_now.z + 3});
    PathGenerator::alter_addpath->end_run("test", false);
    h.step();
    EXPECT_FALSE(counter_of(hoop)->enabled()) << "after the run";
}

}  // namespace
