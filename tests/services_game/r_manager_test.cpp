// The review prompt: its start counter, the one review flow, and its failures.
#include <climits>
#include <string>

#include "tests/services_game/services_fixture.h"

namespace services_test {
namespace {

// The tests store a start count before the scene loads, let the prompt raise and log it, and then
// read how many requests and launches reached the desktop review service. The flow has two steps,
// a request that yields a ticket and a launch that uses it, and the later tests stop it in between
// or make the first step fail. Those that change the service's settings hold back the first frame,
// so the settings are in place before the prompt asks.
struct LaunchCase {
    int stored;  // -1: never written
    int after;
    int requests;
};

// The fixture is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class RManagerStart : public ServicesRun, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(RManagerStart, CountsTheStartLogsItAndAsksForAReviewOnlyOnTheFifth) {
    const LaunchCase c = GetParam();
    std::map<std::string, int> prefs;
    // A stored value of -1 leaves the key out altogether, as on a fresh install, and the first
    // start must then count as 1.
    if (c.stored >= 0) prefs["TimeLaunched"] = c.stored;
    start(prefs);
    EXPECT_EQ(h().pref("TimeLaunched"), c.after);
    EXPECT_EQ(prompt()->launchCont, c.after);
    EXPECT_EQ(logged("the game has been launched" + std::to_string(c.after)), 1);
    h().step(5);
    EXPECT_EQ(review().requests(), c.requests);
    EXPECT_EQ(review().launches(), c.requests);
    EXPECT_FALSE(prompt()->_reviewInfo) << "the ticket is let go once the launch has completed";
}

// 3 and 5 lie on either side of the one stored value that leads to a request, 4. INT_MAX must stay
// as it is, because adding one would overflow.
INSTANTIATE_TEST_SUITE_P(Starts, RManagerStart,
                         ::testing::Values(LaunchCase{-1, 1, 0}, LaunchCase{3, 4, 0}, LaunchCase{4, 5, 1},
                                           LaunchCase{5, 6, 0}, LaunchCase{INT_MAX, INT_MAX, 0}));

using RManagerRun = ServicesRun;

TEST_F(RManagerRun, TheReviewFlowRunsOnceAcrossLoads) {
    start({{"TimeLaunched", 4}});
    h().step(5);
    // The first start makes the count 5 and asks; the three reloads take it to 6, 7 and 8 without
    // asking again.
    for (int load = 0; load < 3; ++load) reload();
    h().step(5);
    EXPECT_EQ(h().pref("TimeLaunched"), 8);
    EXPECT_EQ(review().requests(), 1);
    EXPECT_EQ(review().launches(), 1);
    EXPECT_EQ(logged("the game has been launched8"), 1);
}

TEST_F(RManagerRun, TheTicketIsHeldWhileTheLaunchRuns) {
    start({{"TimeLaunched", 4}});
    // The desktop launch completes on the next frame unless a dialog is open; keep it open.
    for (int frame = 0; frame < 10 && review().launches() == 0; ++frame) h().step();
    // The loop stops at the first frame that shows a launch, while the ticket is still held; this
    // also catches the loop running out after 10 frames.
    ASSERT_EQ(review().launches(), 1);
    EXPECT_TRUE(prompt()->_reviewInfo);
    h().step(3);
    EXPECT_FALSE(prompt()->_reviewInfo);
}

TEST_F(RManagerRun, AFailedRequestNeverReachesTheLaunch) {
    start({{"TimeLaunched", 4}}, false);
    review().config().request_error = eng::ReviewError::NotAvailable;
    h().step(10);
    EXPECT_EQ(review().requests(), 1);
    EXPECT_EQ(review().launches(), 0);
    EXPECT_FALSE(prompt()->_reviewInfo);
    EXPECT_EQ(h().pref("TimeLaunched"), 5) << "the count is raised whatever the outcome";
    reload();
    h().step(5);
    // The reload raised the count to 6, so the fifth start is already past.
    EXPECT_EQ(review().requests(), 1) << "a failed attempt is not repeated";
}

TEST_F(RManagerRun, AReloadWhileTheRequestIsPendingLosesTheAttempt) {
    start({{"TimeLaunched", 4}}, false);
    // Five frames and the reload's two leave a 30-frame request still pending; the 60 frames after
    // that outlast it.
    review().config().request_frames = 30;
    h().step(5);
    EXPECT_EQ(review().requests(), 1);
    reload();
    h().step(60);  // the old request completes with no routine left to launch it
    EXPECT_EQ(review().launches(), 0);
    EXPECT_EQ(h().pref("TimeLaunched"), 6);
}

}  // namespace
}  // namespace services_test
