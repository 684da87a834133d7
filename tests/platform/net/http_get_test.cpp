/*
 * Runs HttpGet against a LocalHttpServer in the same process and checks how requests succeed,
 * fail, time out, wait while held and get cancelled. A request works on a background thread, so
 * the tests poll done() before they read the result. The /slow path keeps an answer back until
 * release_slow(), which lets a test act while a transfer is under way. The hold and the worker
 * count are static and shared by all requests, so a test that holds work must release it again
 * before it ends.
 */
#include "platform/net/http_get.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "local_http_server.h"
#include "platform/core/scene.h"
#include "platform/core/scene_frame.h"
#include "platform/core/run_state.h"
#include "platform/core/time.h"

using namespace eng;

namespace {

// Polls as a frame loop would, with a generous guard against a hang.
bool wait_done(HttpGet& r, int max_ms = 15000) {
    // The default gives 15000 / 5 = 3000 polls of 5 ms, so about 15 s at the least before giving
    // up.
    for (int i = 0; i < max_ms / 5; ++i) {
        if (r.done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One more look, since the request may have finished during the last sleep.
    return r.done();
}

// A path to ask for and what the request must report about it. The status is that of the last
// answer received, so it can be 200 or 302 for a request that failed.
struct Case {
    const char* path;
    bool succeeded;
    long status;
    const char* body;
};

// gtest builds a new fixture for each case, so every path gets its own server and port.
class HttpGetAgainstLocalServer : public ::testing::TestWithParam<Case> {
protected:
    LocalHttpServer server;
};

}  // namespace

TEST_P(HttpGetAgainstLocalServer, ReportsSuccessOnlyForA2xxAnswer) {
    const Case& c = GetParam();
    HttpGet r(server.url(c.path), 5.f);
    EXPECT_TRUE(r.in_flight());
    ASSERT_TRUE(wait_done(r));
    EXPECT_EQ(r.succeeded(), c.succeeded) << r.error();
    EXPECT_EQ(r.status_code(), c.status);
    EXPECT_EQ(r.body(), c.body);
    // An error text must be present exactly when the request failed, including when the server did
    // answer, as with a 404.
    EXPECT_EQ(r.error().empty(), c.succeeded);
    EXPECT_FALSE(r.in_flight());
}

// A 404 or 500 fails but still hands over its body. /redirect ends at the 200 of /ok, while
// /redirect-file stops at the 302 itself. /big fails in spite of its 200, and none of the partial
// body may be left to read.
INSTANTIATE_TEST_SUITE_P(Paths, HttpGetAgainstLocalServer,
                         ::testing::Values(Case{"/ok", true, 200, "hello"},
                                           Case{"/missing", false, 404, "no such page"},
                                           Case{"/error", false, 500, "broken"}, Case{"/redirect", true, 200, "hello"},
                                           Case{"/redirect-file", false, 302, ""},  // a redirect may not leave http(s)
                                           Case{"/big", false, 200, ""}),           // larger than a request accepts
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores:
                             // "/redirect-file" loses its slash and becomes "redirect_file".
                             std::string n = info.param.path + 1;
                             for (char& ch : n)
                                 if (ch == '-') ch = '_';
                             return n;
                         });

// With no connection there is no HTTP answer, so the status stays 0 and the error text alone tells
// what happened.
TEST(HttpGet, AClosedPortFailsWithNoAnswer) {
    HttpGet r("http://127.0.0.1:" + std::to_string(LocalHttpServer::closed_port()) + "/", 3.f);
    ASSERT_TRUE(wait_done(r));
    EXPECT_FALSE(r.succeeded());
    EXPECT_EQ(r.status_code(), 0);
    EXPECT_FALSE(r.error().empty());
}

TEST(HttpGet, AServerThatNeverAnswersFailsAtTheTimeout) {
    LocalHttpServer server;
    // The server would hold this answer for up to 20 s, so a finish within the 15 s of wait_done
    // comes from the 0.3 s timeout.
    HttpGet r(server.url("/slow"), 0.3f);
    ASSERT_TRUE(wait_done(r));
    EXPECT_FALSE(r.succeeded());
    EXPECT_EQ(r.status_code(), 0);
    server.release_slow();
}

TEST(HttpGet, AddressesOtherThanHttpAreRefusedWithoutATransfer) {
    LocalHttpServer server;
    for (const char* bad : {"file:///etc/hostname", "ftp://127.0.0.1/", "", "127.0.0.1/ok", "gopher://x"}) {
        HttpGet r(bad);
        // No waiting here: a refused address must be done as soon as the constructor returns.
        ASSERT_TRUE(r.done()) << bad;
        EXPECT_FALSE(r.succeeded());
        EXPECT_EQ(r.error(), "not an http or https address");
    }
    EXPECT_EQ(server.requests(), 0);
}

// done() means finished, not idle, so code that polls a request it never started would wait for
// ever.
TEST(HttpGet, AnUnstartedRequestIsNeverDone) {
    HttpGet r;
    EXPECT_FALSE(r.done());
    EXPECT_FALSE(r.in_flight());
    EXPECT_FALSE(r.succeeded());
}

TEST(HttpGet, DestroyingARequestInFlightLetsItsWorkerStopEarly) {
    LocalHttpServer server;
    // Workers of earlier tests may still be winding down, so the count is compared with this value
    // and not with zero.
    const int before = HttpGet::workers_running();
    {
        auto r = std::make_unique<HttpGet>(server.url("/slow"), 30.f);
        // Waits up to 400 polls of 5 ms, about 2 s, for the server to read the request. Destroying
        // it sooner might cancel a worker that had not yet begun its transfer.
        for (int i = 0; i < 400 && server.requests() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(server.requests(), 1) << "the worker is inside the transfer";
    }
    // The server still holds the connection and the request's own timeout is 30 s: only the
    // cancellation can end the worker within the wait.
    EXPECT_TRUE(HttpGet::stop_all(10.f));
    EXPECT_LE(HttpGet::workers_running(), before);
    server.release_slow();
}

// Held work waits before it begins (the engine holds it until its first frame is drawn);
// releasing lets it go, and a held request that is abandoned or stopped ends at once.
TEST(HttpGet, HeldRequestsBeginWhenReleasedAndEndAtOnceWhenAbandoned) {
    LocalHttpServer server;
    HttpGet::hold_work(true);
    HttpGet r(server.url("/ok"), 5.f);
    // Long enough for a worker that ignored the hold to reach the local server and be counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(r.done());
    EXPECT_EQ(server.requests(), 0) << "nothing sent while held";
    HttpGet::hold_work(false);
    ASSERT_TRUE(wait_done(r));
    EXPECT_TRUE(r.succeeded());

    HttpGet::hold_work(true);
    const int before = HttpGet::workers_running();
    auto abandoned = std::make_unique<HttpGet>(server.url("/ok"), 5.f);
    // One held request is destroyed here, and the next stays alive so that its result can be read
    // after stop_all.
    abandoned.reset();
    auto stopped = std::make_unique<HttpGet>(server.url("/ok"), 5.f);
    EXPECT_TRUE(HttpGet::stop_all(5.f)) << "held workers end without being released";
    EXPECT_LE(HttpGet::workers_running(), before);
    ASSERT_TRUE(wait_done(*stopped, 1000));
    // A stopped request still becomes done, as a failure, so a caller polling it does not hang.
    EXPECT_FALSE(stopped->succeeded());
    // The one request counted is the first, sent after the hold was lifted.
    EXPECT_EQ(server.requests(), 1) << "neither of the last two was sent";
    HttpGet::hold_work(false);
}

TEST(HttpGet, RestartingAbandonsTheFirstRequest) {
    LocalHttpServer server;
    HttpGet r(server.url("/slow"), 30.f);
    // The first request could run for 30 s and the server holds it for 20 s, both longer than the
    // 15 s of wait_done. Success in time can therefore come only from /ok.
    r.start(server.url("/ok"));
    ASSERT_TRUE(wait_done(r));
    EXPECT_TRUE(r.succeeded());
    EXPECT_EQ(r.url(), server.url("/ok"));
    server.release_slow();
}

namespace {

// A routine that waits for its request frame by frame, as the game's connectivity check does.
struct Waiter : Component {
    std::shared_ptr<HttpGet> req;
    int frames_waited = 0;
    bool finished = false, ok = false;
    Routine check(std::string url) {
        req = std::make_shared<HttpGet>(std::move(url));
        // done() is tested before each yield, so frames_waited counts the frames on which the
        // answer was not there yet.
        while (!req->done()) {
            ++frames_waited;
            co_await next_frame();
        }
        finished = true;
        ok = req->succeeded();
    }
};

// One engine frame of 1/60 s (no physics, animation or drawing).
void step(Scene& s, SceneFrame& frame) { frame.run(s, 1.f / 60); }

}  // namespace

TEST(HttpGet, ARoutineSeesCompletionOnALaterFrameWhileFramesRunOn) {
    LocalHttpServer server;
    Scene scene;
    SceneFrame frame;
    run_state().reset();
    auto* w = scene.create_object("w")->add_component<Waiter>();
    w->start_routine(w->check(server.url("/slow")));
    // The answer cannot arrive during these ten frames, so the routine must yield on each of them
    // and stay unfinished.
    for (int i = 0; i < 10; ++i) step(scene, frame);
    EXPECT_FALSE(w->finished) << "frames keep coming while the answer is held back";
    EXPECT_GE(w->frames_waited, 10);

    server.release_slow();
    // The answer now travels in real time while frames run, so each step is followed by a short
    // sleep. The 3000 rounds of 2 ms allow at least 6 s.
    for (int i = 0; i < 3000 && !w->finished; ++i) {
        step(scene, frame);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(w->finished);
    EXPECT_TRUE(w->ok);
    scene.clear();
}

TEST(HttpGet, ARoutineDestroyedWhileWaitingLeavesNoWorkerBehindForLong) {
    LocalHttpServer server;
    Scene scene;
    SceneFrame frame;
    auto* w = scene.create_object("w")->add_component<Waiter>();
    w->start_routine(w->check(server.url("/slow")));
    for (int i = 0; i < 400 && server.requests() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    scene.clear();  // a scene reload while the request is in flight
    // The server still holds the answer at this point, as release_slow() comes only afterwards, so
    // the worker cannot have ended by receiving it.
    EXPECT_TRUE(HttpGet::stop_all(10.f));
    server.release_slow();
}
