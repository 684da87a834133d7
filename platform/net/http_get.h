// One HTTP GET on a worker thread, with a timeout, that never blocks the frame.
//
//   auto req = std::make_shared<HttpGet>("https://example.org/");
//   while (!req->done()) co_await next_frame();
//   if (req->succeeded()) ...
//
// done() notices completion on the calling (main) thread; success means the transfer worked
// and the server answered 2xx (a 404 or 500 is a failure). Only http and https are fetched,
// redirects included. Destroying a request in flight returns at once: the worker is told to
// stop and ends by itself within its timeout, owning everything it still touches.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace eng {

class HttpGet {
public:
    static constexpr float k_default_timeout = 5.f;  // seconds, for the whole transfer
    static constexpr size_t k_max_body = 1 << 20;    // larger answers fail

    HttpGet() = default;  // nothing requested: never done
    explicit HttpGet(std::string url, float timeout_seconds = k_default_timeout);
    ~HttpGet();
    HttpGet(const HttpGet&) = delete;
    HttpGet& operator=(const HttpGet&) = delete;

    // Starts a request (a request still in flight is abandoned first).
    void start(std::string url, float timeout_seconds = k_default_timeout);

    // Takes the worker's result if it has finished; done() polls first.
    void poll();
    bool done();
    bool in_flight() const { return state_ && !done_; }

    // Valid once done().
    bool succeeded() const { return succeeded_; }
    long status_code() const { return status_; }  // 0 when no answer came
    const std::string& body() const { return body_; }
    const std::string& error() const { return error_; }  // empty on success
    const std::string& url() const { return url_; }

    // Asks every worker to stop and waits for them up to max_wait_seconds; for shutdown.
    // Returns whether none is left.
    static bool stop_all(float max_wait_seconds);
    static int workers_running();
    // While held, workers wait before they begin (the first one would load the HTTP library,
    // which holds the dynamic loader for milliseconds): the engine holds them until its first
    // frame is on screen. Releasing lets every waiting worker go; stop_all ends them too.
    static void hold_work(bool held);

    // Keeps requests on this machine, for tests and scripted runs: a request for an address
    // that is not the loopback goes to `local_url` instead (a local server, or a closed local
    // port), which must itself be a loopback address; "" lets requests go where addressed.
    // False (and nothing changed) for an address off this machine.
    static bool redirect_off_machine(const std::string& local_url);
    // Called on the requesting thread with any address off this machine that a request is
    // about to be sent to; when set, such a request fails at once and sends nothing. The test
    // programs set it to fail the test loudly.
    static void set_off_machine_guard(std::function<void(const std::string& url)> guard);

    struct Shared;

private:
    void abandon();  // each platform's: lets go of a request still running
    // Abandons any request and forgets its answer: what every start begins with.
    void begin(std::string url);

    std::shared_ptr<Shared> state_;
    std::string url_;
    bool done_ = false;
    bool succeeded_ = false;
    long status_ = 0;
    std::string body_;
    std::string error_;
};

}  // namespace eng
