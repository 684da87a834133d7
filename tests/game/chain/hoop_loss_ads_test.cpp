// A run lost at a collector hoop leads to the advertising step whichever way the hoop ended it:
// the watch-ad offer goes, and the interstitial is asked for 3 s later. Played on the real
// scene's own hoop, placed in front of the head ball.
#include "game/services/ads_manager.h"
#include "platform/core/time.h"
#include "platform/ui/ui_group.h"
#include "tests/game/chain/chain_fixture.h"

namespace chain_test {
namespace {

class HoopLoss : public ChainRun {
protected:
    // A started run with the offer showing and the track held still.
    void start_with_offer() {
        start(played(2), 1, false);
        gen()->connectivity_url = "http://127.0.0.1:9/";
        h().step();
        start_run();
        player()->AllowToRoll = false;
        ASSERT_TRUE(step_until_offer());
        grow_chain(3);
    }
    // The level's first hoop, moved so that its ring crosses the head's path 0.4 ahead: the
    // airborne ray (0.5 long) meets the ring before the ball can touch it. The track is held
    // still, so nothing moves the hoop again.
    eng::GameObject* hoop_ahead() {
        eng::GameObject* hoop = PathMakerDll::pathmaker::pathmaker_alter->collectorlst[0];
        const eng::Vec3 p = head()->transform().position();
        hoop->transform().set_position({p.x - 2.f, p.y, p.z + 0.4f});
        // Unrolled, so that its square catch zone ends short of the head's line.
        hoop->transform().set_rotation(eng::euler(0, 180, 0));
        return hoop;
    }
    int interstitials() const { return game::AdsManager::ads_alter->interstitial_requests; }
};

enum class Form { RayCast, Contact };
class HoopLossForms : public HoopLoss, public ::testing::WithParamInterface<Form> {};

TEST_P(HoopLossForms, HidesTheOfferAndAsksForTheInterstitialThreeSecondsLater) {
    start_with_offer();
    eng::GameObject* hoop = hoop_ahead();
    if (GetParam() == Form::RayCast) {
        gen()->Bounce_bool = true;
        h().step();
        EXPECT_EQ(gen()->end_reason(), "flew into a hoop");
    } else {
        contact_begin(hoop);
        EXPECT_EQ(gen()->end_reason(), "hit a hoop");
    }
    EXPECT_FALSE(gen()->watchadd->active_self());
    h().run_for(2.9f);
    EXPECT_EQ(interstitials(), 0);
    h().run_for(0.2f);
    EXPECT_EQ(interstitials(), 1);
    // A second hoop part, or the ray after the contact, asks for no second one.
    gen()->Bounce_bool = true;
    contact_begin(hoop);
    h().run_for(3.2f);
    EXPECT_EQ(interstitials(), 1);
}

INSTANTIATE_TEST_SUITE_P(Forms, HoopLossForms, ::testing::Values(Form::RayCast, Form::Contact),
                         [](const auto& i) { return std::string(i.param == Form::RayCast ? "RayCast" : "Contact"); });

// A burn that was pending when the hoop ended the run still runs; it stops later burns, not the
// advertisement.
TEST_F(HoopLoss, ABurnPendingAtTheLossDoesNotCancelTheInterstitial) {
    start_with_offer();
    contact_stay(tagged("fixture obstacle", "Obstacle"));  // a burn 0.1 s away
    gen()->Bounce_bool = true;
    hoop_ahead();
    h().step();
    ASSERT_EQ(gen()->end_reason(), "flew into a hoop");
    gen()->BurnScore_ball();
    h().run_for(3.2f);
    EXPECT_EQ(interstitials(), 1);
}

// A run lost by burning takes neither step.
TEST_F(HoopLoss, ABurntOutChainKeepsTheOfferAndShowsNoAd) {
    start_with_offer();
    for (int i = 0; i < 3; ++i) gen()->BurnScore_ball();
    ASSERT_EQ(gen()->Bodies.size(), 1u);
    ASSERT_EQ(gen()->end_reason(), "burned its last ball");
    EXPECT_TRUE(gen()->watchadd->active_self());
    h().run_for(3.5f);
    EXPECT_EQ(interstitials(), 0);
}

// The fourth win's ad waits until the level-complete panel has been seen for over a second, and
// comes before the continue button is usable.
TEST_F(HoopLoss, TheFourthWinsAdComesAfterTheLevelCompletePanelHasShown) {
    start(played(5, {{"ShowInterstitialAd", 3}}));
    start_run();
    gen()->Player_won();
    auto* card = h().find("Complete_card")->get_component<eng::UiGroup>();
    int frames_shown = 0;
    while (interstitials() == 0 && frames_shown < 200) {
        h().step();
        if (card->game_object()->active_in_hierarchy() && card->alpha >= 1.f) ++frames_shown;
    }
    EXPECT_EQ(interstitials(), 1);
    EXPECT_GE(frames_shown, 60) << "the panel, fully shown, for at least a second first";
    auto* restart = h().find("restart_Game")->get_component<eng::UiGroup>();
    EXPECT_FALSE(restart->interactable) << "before the continue button";
    EXPECT_EQ(h().pref("ShowInterstitialAd"), 0);
}

}  // namespace
}  // namespace chain_test
