// The gameplay component on the real track: the gates of a piece's own hoop, the gate
// lowering, the finish, and the drift of the track's colours.
#include <cstdlib>
#include <tuple>

#include "platform/physics/collider.h"
#include "platform/prefs/prefs.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "tests/game/chain/chain_fixture.h"

namespace chain_test {
namespace {

using PathMakerDll::pathmaker;

class OnTrack : public ChainRun {
protected:
    pathmaker* builder() { return pathmaker::pathmaker_alter; }
    // Leaves a piece of the track as the ball does at its far end.
    void leave(eng::GameObject* piece) {
        eng::Vec3 p = piece->transform().position();
        p.z = head()->transform().position().z - piece->transform().lossy_scale().z * 0.5f - 0.01f;
        piece->transform().set_position(p);
        gen()->bounceMode = 0;
        contact_end(piece);
    }
    static int enabled_colliders(eng::GameObject* gate) {
        std::vector<eng::Collider*> all;
        gate->get_components_in_children(all, true);
        int n = 0;
        for (eng::Collider* c : all) n += c->enabled();
        return n;
    }
};

TEST_F(OnTrack, TakeOffArmsTheVisibleGateOfThePiecesOwnHoop) {
    start(played(3), 5);
    ASSERT_GE(builder()->_path.size(), 4u);
    // The hoops move about in collectorlst as they are passed; the pairing does not.
    std::swap(builder()->collectorlst[0], builder()->collectorlst[1]);
    eng::GameObject* piece = builder()->_path[1];
    eng::GameObject* hoop = builder()->piece_hoop[1];
    ASSERT_EQ(gen()->hoop_after(piece), hoop);
    const bool gate1 = hoop->child(1)->get_component<eng::Renderer>()->enabled();
    eng::GameObject* shown = hoop->child(gate1 ? 1 : 2);
    eng::GameObject* hidden = hoop->child(gate1 ? 2 : 1);
    EXPECT_EQ(enabled_colliders(shown), 0);
    leave(piece);
    EXPECT_EQ(enabled_colliders(shown), gate1 ? 3 : 2);
    EXPECT_EQ(enabled_colliders(hidden), 0);
    EXPECT_EQ(
        enabled_colliders(builder()->piece_hoop[0]->child(1)) + enabled_colliders(builder()->piece_hoop[0]->child(2)),
        0);
}

TEST_F(OnTrack, LeavingTheLastPieceOpensTheGateAndFinishesInOneStep) {
    start(played(3, {{"bestrec", 10}}));
    start_run();
    gen()->Score_record = 6;
    ASSERT_LT(gen()->CollectorPrfCnt, gen()->amount_ball_recive);
    leave(builder()->_path.back());
    EXPECT_TRUE(gen()->OpenTGate);
    EXPECT_TRUE(gen()->LevelFinished);
    EXPECT_EQ(h().pref("cur_lvl_txt"), 4);
    EXPECT_EQ(h().pref("nxt_lvl_txt"), 5);
    EXPECT_EQ(h().pref("bestrec"), 16);
    EXPECT_FALSE(gen()->AirSpeed->is_emitting());
    EXPECT_TRUE(gen()->won());
}

TEST_F(OnTrack, AnOpenGateSinksAndTheFlagClearsASecondLater) {
    start(played(1));
    eng::GameObject* hoop = builder()->collectorlst[0];
    const bool gate1 = hoop->child(1)->get_component<eng::Renderer>()->enabled();
    eng::GameObject* gate = hoop->child(gate1 ? 1 : 2);
    const float y0 = gate->transform().local_position().y;
    gen()->OpenTGate = true;
    h().run_for(0.5f);
    const float y1 = gate->transform().local_position().y;
    EXPECT_LT(y1, y0 - 0.5f);
    EXPECT_GT(y1, gate1 ? -1.8f : -3.f);
    EXPECT_TRUE(gen()->OpenTGate);
    h().run_for(0.6f);
    EXPECT_FALSE(gen()->OpenTGate);
    const float y2 = gate->transform().local_position().y;
    h().run_for(0.5f);
    EXPECT_FLOAT_EQ(gate->transform().local_position().y, y2);
}

TEST_F(OnTrack, TakeOffStartsADriftOfTheTrackColoursTowardNewTargets) {
    start(played(1), 9);
    const eng::Color32 before = gen()->LerpedColor_pth_cltr;
    leave(builder()->_path[0]);
    const eng::Color32 target = gen()->LerpedColor_pth_cltr1;
    ASSERT_NE(target, before);
    h().run_for(4.f);
    const eng::Color32 now = eng::Color32::from(builder()->path_mat_color->color());
    EXPECT_EQ(now, gen()->LerpedColor_pth_cltr);
    // Each 60 Hz frame covers a sixtieth of what is left, in whole bytes: the drift stops
    // where a step would be under half a unit, about 30 short of the target.
    for (auto [a, b, t] :
         {std::tuple{now.r, before.r, target.r}, {now.g, before.g, target.g}, {now.b, before.b, target.b}}) {
        EXPECT_LE(std::abs(int(a) - int(t)), 30);
        if (std::abs(int(b) - int(t)) > 31) {
            EXPECT_LT(std::abs(int(a) - int(t)), std::abs(int(b) - int(t)));
        }
    }
    h().run_for(1.f);
    EXPECT_EQ(eng::Color32::from(builder()->path_mat_color->color()), now);
}

}  // namespace
}  // namespace chain_test
