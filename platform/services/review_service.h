// The app store's in-app review service: a client requests a review flow, which completes
// later with an error code and, on success, a ticket; launching the flow with the ticket
// completes later too. Whether a dialog is shown, and what the player answers, the caller
// never learns.
//
//   auto client = service<ReviewService>()->create_client();
//   ReviewTask req = client->request_review_flow();
//   while (!req.done()) co_await next_frame();
//   if (req.error() != ReviewError::None) co_return;
//   ReviewTask launch = client->launch_review_flow(req.ticket());
//   while (!launch.done()) co_await next_frame();
#pragma once
#include <memory>

namespace eng {

enum class ReviewError {
    None = 0,
    NotAvailable,    // the store is missing or refuses reviews on this device
    InvalidRequest,  // e.g. a launch with a ticket that was never given or already used
    Internal,
};

struct ReviewTicket {
    int id = 0;
    explicit operator bool() const { return id != 0; }
};

// A pending operation of the review service. Copies share the same result.
class ReviewTask {
public:
    struct State {
        bool done = false;
        ReviewError error = ReviewError::None;
        ReviewTicket ticket;
    };

    ReviewTask() = default;  // no operation: never done
    explicit ReviewTask(std::shared_ptr<State> s) : state_(std::move(s)) {}
    bool done() const { return state_ && state_->done; }
    ReviewError error() const { return state_ ? state_->error : ReviewError::Internal; }
    ReviewTicket ticket() const { return state_ ? state_->ticket : ReviewTicket{}; }

private:
    std::shared_ptr<State> state_;
};

class ReviewClient {
public:
    virtual ~ReviewClient() = default;
    virtual ReviewTask request_review_flow() = 0;
    virtual ReviewTask launch_review_flow(ReviewTicket ticket) = 0;
};

class ReviewService {
public:
    virtual ~ReviewService() = default;
    // A client stays usable after the service is gone; its operations then fail.
    virtual std::unique_ptr<ReviewClient> create_client() = 0;
};

}  // namespace eng
