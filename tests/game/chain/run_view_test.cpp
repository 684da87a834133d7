// What the player sees of the head ball and the run on the real scene: the gate reward on its
// floating text, the light ring around the head, the head hidden whole by the catch volume,
// and the progress meter after the finish.
#include <vector>

#include "game/chain/lose_menu_win.h"
#include "game/effects/follow_head.h"
#include "game/menu/menu_ui.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/ui_slider.h"
#include "tests/game/chain/chain_fixture.h"

namespace chain_test {
namespace {

class RunView : public ChainRun {
protected:
    // Takes off from the level's first piece with a full chain: the gate opens.
    void take_off_with_full_chain() {
        player()->AllowToRoll = false;
        eng::GameObject* piece = PathMakerDll::pathmaker::pathmaker_alter->_path[0];
        const float length = piece->transform().local_scale().z;
        // Its far end just behind the head ball: leaving it is the take-off.
        eng::Vec3 p = piece->transform().position();
        piece->transform().set_position({p.x, p.y, head()->transform().position().z - length / 2 - 0.1f});
        gen()->CollectorPrfCnt = gen()->amount_ball_recive;
        gen()->bounceMode = 0;
        contact_end(piece);
        ASSERT_TRUE(gen()->OpenTGate);
    }
    std::vector<eng::GameObject*> floating_texts() {
        std::vector<eng::GameObject*> out;
        for (eng::GameObject* o : scene().roots())
            if (auto* t = o->get_component<eng::TextMesh>();
                t && t->enabled() && o->name().starts_with("floting_Score_txt") && o->active_self() && !o->pending_destroy())
                out.push_back(o);  // shown ones: the hidden carrier of the text is left out
        return out;
    }
    std::vector<eng::Renderer*> drawn_for_head() {
        std::vector<eng::Renderer*> out;
        head()->get_components_in_children(out);
        return out;
    }
    eng::GameObject* halo() { return h().find("Head_halo"); }
    bool halo_drawn() {
        std::vector<eng::Renderer*> rings;
        halo()->get_components_in_children(rings, true);
        bool any = false;
        for (auto* r : rings) any |= r->enabled();
        return !rings.empty() && any;
    }
};

// The reward shows on a floating text of its own one second after the gate opens, even when a
// pickup comes between (it used to overwrite the hidden text before anything showed it).
TEST_F(RunView, TheGateRewardShowsPlusNOnAFloatingText) {
    start(played(6));
    start_run();
    take_off_with_full_chain();
    h().run_for(0.5f);
    eng::GameObject* ball = tagged("fixture ball", "tail");
    ball->transform().set_position(head()->transform().position());
    gen()->on_trigger_enter(ball->add_component<eng::BoxCollider>());
    h().run_for(0.52f);
    eng::GameObject* reward = nullptr;
    for (eng::GameObject* o : floating_texts())
        if (o->get_component<eng::TextMesh>()->text() == "+14") reward = o;
    ASSERT_NE(reward, nullptr) << "no floating \"+14\"";
    // Twice a pickup's size, in gold, so that it reads against the sky.
    auto* mesh = reward->get_component<eng::TextMesh>();
    EXPECT_FLOAT_EQ(mesh->character_size, 0.2f);
    EXPECT_GT(mesh->color().r, 0.9f);
    EXPECT_LT(mesh->color().b, 0.2f);
    EXPECT_EQ(gen()->plus_score_txtmesh->text(), "+14");
    // Above and ahead of the ball, across the centre line, in view of the camera.
    const eng::Vec3 hp = head()->transform().position(), rp = reward->transform().position();
    EXPECT_GT(rp.y, hp.y);
    EXPECT_GT(rp.z, hp.z);
    EXPECT_NEAR(rp.x, -hp.x, 0.01f);
    h().run_for(1.1f);
    for (eng::GameObject* o : floating_texts())
        EXPECT_NE(o->get_component<eng::TextMesh>()->text(), "+14") << "it vanishes like the others";
}

// The default character (the droid) is drawn by the model's renderers, not the plain ball's.
TEST_F(RunView, TheCatchVolumeHidesTheWornCharacterAndTheRing) {
    start(played(3, {{"ch_indx", 0}}));
    start_run();
    ASSERT_GE(head()->child_count(), 1) << "the droid is worn";
    bool drawn = false;
    for (auto* r : drawn_for_head()) drawn |= r->enabled();
    ASSERT_TRUE(drawn);
    h().step();
    EXPECT_TRUE(halo_drawn());
    auto* volume = h().find("Lose_menu_win")->get_component<Lose_menu_win>();
    volume->on_trigger_enter(player()->ball_player_coll);
    for (auto* r : drawn_for_head()) EXPECT_FALSE(r->enabled()) << r->game_object()->name() << " still drawn";
    h().step();
    EXPECT_FALSE(halo_drawn());
}

TEST_F(RunView, TheRingStaysRoundTheHeadFacingTheCamera) {
    start(played(3, {{"ch_indx", 1}}));
    start_run();
    for (float x : {0.24f, -0.24f}) {
        head()->transform().set_position({x, 20.3f, -19.9f});
        h().step();
        const eng::Vec3 hp = head()->transform().position();
        EXPECT_LT(eng::distance(halo()->transform().position(), hp), 0.02f);
        const eng::Vec3 to_cam = glm::normalize(eng::Camera::main()->transform().position() - hp);
        EXPECT_GT(glm::dot(halo()->transform().forward(), to_cam), 0.99f);
    }
}

TEST_F(RunView, TheProgressMeterStaysFullAfterTheFinish) {
    start(played(2));
    start_run();
    game::Menu_Ui* menu = game::Menu_Ui::menu_ui_alter;
    ASSERT_NE(menu->ProgressMeter, nullptr);
    gen()->LevelFinished = true;
    gen()->Player_won();
    // The ball is pushed on past the finish point; the meter does not drain.
    for (int i = 0; i < 150; ++i) {
        h().step();
        ASSERT_FLOAT_EQ(menu->ProgressMeter->value(), 1.f) << "frame " << i;
    }
}

}  // namespace
}  // namespace chain_test
