/*
 * Steps the review service by hand without a dialog: a client asks for a flow, a later update
 * completes the request with a ticket, and the ticket pays for one launch. Tasks are polled, so a
 * result is read after an update and not straight after the call. A service that has gone is the
 * exception: its tasks are already done, with an error.
 */
#include "platform/services/desktop_review.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// Headless: no dialog is built.
struct DesktopReviewTest : ::testing::Test {
    DesktopReview review;
    // Declared after review because its initialiser calls it; it is therefore also destroyed
    // first.
    std::unique_ptr<ReviewClient> client = review.create_client();
};

}  // namespace

TEST_F(DesktopReviewTest, ARequestCompletesOnALaterFrameWithATicket) {
    ReviewTask req = client->request_review_flow();
    EXPECT_FALSE(req.done()) << "never at once";
    review.update(1.f / 60);
    ASSERT_TRUE(req.done());
    EXPECT_EQ(req.error(), ReviewError::None);
    EXPECT_TRUE(req.ticket());

    ReviewTask launch = client->launch_review_flow(req.ticket());
    EXPECT_FALSE(launch.done());
    review.update(1.f / 60);
    EXPECT_TRUE(launch.done());
    EXPECT_EQ(launch.error(), ReviewError::None);
    EXPECT_FALSE(review.dialog_showing());
    EXPECT_EQ(review.requests(), 1);
    EXPECT_EQ(review.launches(), 1);
}

TEST_F(DesktopReviewTest, TheConfiguredErrorFailsEveryRequestWithoutATicket) {
    review.config().request_error = ReviewError::NotAvailable;
    review.config().request_frames = 3;
    ReviewTask req = client->request_review_flow();
    review.update(0.016f);
    review.update(0.016f);
    // With request_frames at 3 the task is still open after two updates and done on the third.
    EXPECT_FALSE(req.done());
    review.update(0.016f);
    ASSERT_TRUE(req.done());
    EXPECT_EQ(req.error(), ReviewError::NotAvailable);
    EXPECT_FALSE(req.ticket());
}

TEST_F(DesktopReviewTest, ATicketIsGoodForOneLaunchOnly) {
    ReviewTask req = client->request_review_flow();
    review.update(0.016f);
    ReviewTask first = client->launch_review_flow(req.ticket());
    // The first launch uses the ticket up at the call itself, so a second launch is refused even
    // before an update has run.
    ReviewTask again = client->launch_review_flow(req.ticket());
    ReviewTask made_up = client->launch_review_flow(ReviewTicket{12345});
    ReviewTask none = client->launch_review_flow({});
    review.update(0.016f);
    EXPECT_EQ(first.error(), ReviewError::None);
    EXPECT_EQ(again.error(), ReviewError::InvalidRequest);
    EXPECT_EQ(made_up.error(), ReviewError::InvalidRequest);
    EXPECT_EQ(none.error(), ReviewError::InvalidRequest);
}

TEST(DesktopReview, AClientOutlivingTheServiceFailsInsteadOfCrashing) {
    std::unique_ptr<ReviewClient> client;
    ReviewTask pending;
    {
        DesktopReview review;
        client = review.create_client();
        pending = client->request_review_flow();
    }
    EXPECT_TRUE(pending.done()) << "the service went: its operations end";
    EXPECT_NE(pending.error(), ReviewError::None);
    // No update can come any more, so the client has to answer with a task that is already
    // finished.
    ReviewTask late = client->request_review_flow();
    EXPECT_TRUE(late.done());
    EXPECT_EQ(late.error(), ReviewError::NotAvailable);
}

TEST(DesktopReview, AnEmptyTaskIsNeverDone) {
    ReviewTask t;
    EXPECT_FALSE(t.done());
    EXPECT_FALSE(t.ticket());
}
