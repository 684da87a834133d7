// What the gameplay component sets up when the scene is created and before its first frame.
#include <algorithm>

#include "platform/prefs/prefs.h"
#include "platform/ui/ui_text.h"
#include "tests/game/chain/chain_fixture.h"

namespace chain_test {
namespace {

using RunStart = ChainRun;

// Gives the position of the first equal colour, or 5 when the colour is not in the palette, since
// find then returns end(). Callers check for less than 5 before they trust the index.
int index_in(const std::array<eng::Color32, 5>& palette, eng::Color32 c) {
    return static_cast<int>(std::find(palette.begin(), palette.end(), c) - palette.begin());
}

// The colours are drawn at random from the seed, so one start could differ by luck; 25 seeds, each
// with a new start, make a shared index likely to turn up.
TEST_F(RunStart, PathAndObstacleColoursNeverShareAnIndex) {
    for (uint64_t seed = 1; seed <= 25; ++seed) {
        start(played(1), seed);
        const int p = index_in(gen()->PathColor, gen()->LerpedColor_pth_cltr);
        const int o = index_in(gen()->obstacleColor, gen()->LerpedColor_obst_mat1);
        ASSERT_LT(p, 5);
        ASSERT_LT(o, 5);
        EXPECT_NE(p, o) << "seed " << seed;
        // No drift pending: the targets are the starting colours.
        EXPECT_EQ(gen()->LerpedColor_pth_cltr1, gen()->LerpedColor_pth_cltr);
        EXPECT_EQ(gen()->LerpedColor_obst_mat2, gen()->LerpedColor_obst_mat1);
    }
}

TEST_F(RunStart, PalettesDifferOnlyInTheGreenOfIndexThree) {
    start();
    for (size_t i = 0; i < 5; ++i)
        if (i != 3) {
            // Equal entries are the reason the test above compares indices: the same index would
            // give path and obstacles the same colour, except at 3, where only green differs, 200
            // against 224.
            EXPECT_EQ(gen()->PathColor[i], gen()->obstacleColor[i]);
        }
    EXPECT_EQ(gen()->PathColor[3], (eng::Color32{143, 200, 64, 255}));
    EXPECT_EQ(gen()->obstacleColor[3], (eng::Color32{143, 224, 64, 255}));
}

TEST_F(RunStart, TutorialPhasePutsTheLevelBackToOne) {
    // A third_slide of 0 means the tutorial is still on, so the stored levels 2 and 3 are
    // overwritten with 1 and 2, in the prefs as well as on the labels.
    start({{"third_slide", 0}, {"cur_lvl_txt", 2}, {"nxt_lvl_txt", 3}});
    EXPECT_EQ(h().pref("cur_lvl_txt"), 1);
    EXPECT_EQ(h().pref("nxt_lvl_txt"), 2);
    EXPECT_EQ(gen()->cur_lvl_txt_obj->text(), "1");
    EXPECT_EQ(gen()->nxt_lvl_txt_obj->text(), "2");
    // These are the values of the tutorial row of speed_row, which wins over the row for the
    // level.
    EXPECT_FLOAT_EQ(gen()->ShiftSpeed, 3);
    EXPECT_FLOAT_EQ(gen()->collector_rotate_speed, 0.8f);
}

TEST_F(RunStart, AfterTheTutorialTheStoredLevelSetsSpeedAndLabels) {
    start(played(36));
    // Level 36 is the first of its row: shift speed rises from 12 to 12.5, while air speed drops
    // from 5.5 to 5.
    EXPECT_FLOAT_EQ(gen()->ShiftSpeed, 12.5f);
    EXPECT_FLOAT_EQ(gen()->airSpeed_simulationspeed, 5);
    EXPECT_EQ(gen()->cur_lvl_txt_obj->text(), "36");
    EXPECT_EQ(gen()->nxt_lvl_txt_obj->text(), "37");
    EXPECT_EQ(gen()->Bodies.size(), 1u);
    EXPECT_EQ(gen()->Bodies[0], gen()->game_object());
    EXPECT_EQ(gen()->amount_ball_recive, 15);
    EXPECT_EQ(gen()->CollectorPrfCnt, 1);
    EXPECT_FLOAT_EQ(gen()->bounceSpeed, 6);
}

TEST_F(RunStart, StartScreenShowsTotalsOnlyOnceThereAreAny) {
    start(played(3));
    // Copied as strings before the second start sets up a new scene, so the texts can still be
    // compared at the end.
    const std::string best = gen()->Tap_TP_best_Score->get_component<eng::UiText>()->text();
    const std::string last = gen()->Tap_TP_currnet_Score->get_component<eng::UiText>()->text();
    start(played(3, {{"bestrec", 300}, {"cur_rec", 12}}));
    EXPECT_EQ(gen()->Tap_TP_best_Score->get_component<eng::UiText>()->text(), "Total: 300");
    EXPECT_EQ(gen()->Tap_TP_currnet_Score->get_component<eng::UiText>()->text(), "12");
    EXPECT_EQ(gen()->best_Record, 300);
    EXPECT_EQ(gen()->Score_record, 12);
    // With nothing stored both keep the scene's text.
    EXPECT_NE(best, "Total: 300");
    // The scene's own wording is not pinned down; the check is only that it differs from what
    // stored totals produce.
    EXPECT_NE(last, "12");
}

TEST_F(RunStart, OfferIsHiddenWithEightToGoBeforeTheFirstFrameEnds) {
    // The last argument holds back the first frame, so the address below is in place before the
    // step runs it.
    start(played(1), 1, false);
    gen()->connectivity_url = "http://127.0.0.1:9/";  // refused at once
    h().step();
    ASSERT_NE(gen()->watchadd, nullptr);
    EXPECT_EQ(gen()->NumAddToShow, 8);
    EXPECT_EQ(gen()->watchadd->child(1)->get_component<eng::UiText>()->text(), "8");
}

}  // namespace
}  // namespace chain_test
