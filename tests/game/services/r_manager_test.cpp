// The review prompt: its start counter, the one review flow, and its failures.
#include <climits>
#include <string>

#include "game/chain/path_generator.h"
#include "game/menu/menu_ui.h"
#include "platform/input/input.h"
#include "platform/ui/ui_tree.h"
#include "tests/game/services/services_fixture.h"

namespace services_test {
namespace {

struct LaunchCase {
    int stored;  // -1: never written
    int after;
    int requests;
};

class RManagerStart : public ServicesRun, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(RManagerStart, CountsTheStartLogsItAndAsksForAReviewOnlyOnTheFifth) {
    const LaunchCase c = GetParam();
    std::map<std::string, int> prefs;
    if (c.stored >= 0) prefs["TimeLaunched"] = c.stored;
    start(prefs);
    EXPECT_EQ(h().pref("TimeLaunched"), c.after);
    EXPECT_EQ(prompt()->launchCont, c.after);
    EXPECT_EQ(logged("the game has been launched" + std::to_string(c.after)), 1);
    h().run_for(2.f);  // a quiet start screen
    EXPECT_EQ(review().requests(), c.requests);
    EXPECT_EQ(review().launches(), c.requests);
    EXPECT_FALSE(prompt()->_reviewInfo) << "the ticket is let go once the launch has completed";
}

INSTANTIATE_TEST_SUITE_P(Starts, RManagerStart,
                         ::testing::Values(LaunchCase{-1, 1, 0}, LaunchCase{3, 4, 0}, LaunchCase{4, 5, 1},
                                           LaunchCase{5, 6, 0}, LaunchCase{INT_MAX, INT_MAX, 0}));

using RManagerRun = ServicesRun;

TEST_F(RManagerRun, TheReviewFlowRunsOnceAcrossLoads) {
    start({{"TimeLaunched", 4}});
    h().run_for(2.f);
    for (int load = 0; load < 3; ++load) {
        reload();
        h().run_for(2.f);
    }
    EXPECT_EQ(h().pref("TimeLaunched"), 8);
    EXPECT_EQ(review().requests(), 1);
    EXPECT_EQ(review().launches(), 1);
    EXPECT_EQ(logged("the game has been launched8"), 1);
}

TEST_F(RManagerRun, TheTicketIsHeldWhileTheLaunchRuns) {
    start({{"TimeLaunched", 4}});
    // The desktop launch completes on the next frame unless a dialog is open; keep it open.
    for (int frame = 0; frame < 200 && review().launches() == 0; ++frame) h().step();
    ASSERT_EQ(review().launches(), 1);
    EXPECT_TRUE(prompt()->_reviewInfo);
    h().step(3);
    EXPECT_FALSE(prompt()->_reviewInfo);
}

TEST_F(RManagerRun, AFailedRequestNeverReachesTheLaunch) {
    start({{"TimeLaunched", 4}}, false);
    review().config().request_error = eng::ReviewError::NotAvailable;
    h().run_for(2.f);
    EXPECT_EQ(review().requests(), 1);
    EXPECT_EQ(review().launches(), 0);
    EXPECT_FALSE(prompt()->_reviewInfo);
    EXPECT_EQ(h().pref("TimeLaunched"), 5) << "the count is raised whatever the outcome";
    reload();
    h().run_for(2.f);
    EXPECT_EQ(review().requests(), 1) << "a failed attempt is not repeated";
}

TEST_F(RManagerRun, AReloadWhileTheRequestIsPendingLosesTheAttempt) {
    start({{"TimeLaunched", 4}}, false);
    review().config().request_frames = 30;
    h().run_for(1.7f);
    EXPECT_EQ(review().requests(), 1);
    reload();
    h().step(60);  // the old request completes with no routine left to launch it
    EXPECT_EQ(review().launches(), 0);
    EXPECT_EQ(h().pref("TimeLaunched"), 6);
}

// The prompt waits for a quiet start screen: never at the load itself (right after a RETRY tap),
// never while a run or its end screen shows, never within a moment of a touch.
TEST_F(RManagerRun, TheFifthStartAsksOnlyOnAStillStartScreen) {
    start({{"TimeLaunched", 4}});
    h().run_for(1.f);
    EXPECT_EQ(review().requests(), 0) << "not as the screen appears";
    // The player taps the options button: still the start screen, but not still.
    for (const eng::UiNode& n : eng::collect_ui(h().scene()))
        if (n.object->name() == "Options_btn") eng::input().tap(n.layout.screen().center());
    h().step(2);
    ASSERT_FALSE(game::Menu_Ui::menu_ui_alter->StartgameBool);
    h().run_for(1.2f);
    EXPECT_EQ(review().requests(), 0) << "a touch puts it off";
    h().run_for(0.5f);
    EXPECT_EQ(review().requests(), 1);
    EXPECT_EQ(h().pref("review_due"), 0);
}

TEST_F(RManagerRun, ARunAndItsRetryScreenPutTheAskOffToALaterLoad) {
    start({{"TimeLaunched", 4}, {"third_slide", 1}, {"frsply", 1}, {"bestrec", 10}});
    h().run_for(0.5f);
    ASSERT_TRUE(h().press("StartGame"));
    h().run_for(1.f);
    PathGenerator::alter_addpath->Score_record = 3;
    PathGenerator::alter_addpath->on_collision_enter([&] {
        eng::Collision c;
        c.other = h().scene().create_object("fixture hoop");
        c.other->set_tag("Collector");
        return c;
    }());
    ASSERT_TRUE(PathGenerator::alter_addpath->run_over());
    h().run_for(4.f);  // the retry screen, left alone
    EXPECT_EQ(review().requests(), 0);
    EXPECT_EQ(h().pref("review_due"), 1) << "still to come";
    ASSERT_TRUE(h().press("Retry"));
    h().step(2);
    h().run_for(1.f);
    EXPECT_EQ(review().requests(), 0) << "not right after the RETRY tap";
    h().run_for(1.f);
    EXPECT_EQ(review().requests(), 1);
    EXPECT_EQ(h().pref("TimeLaunched"), 6);
}

}  // namespace
}  // namespace services_test
