#include "platform/net/http_get.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/net/desktop/curl_library.h"
#include "platform/net/network_rules.h"
#include "platform/net/web_address.h"

namespace eng {

// What the worker and its request share. The worker writes the result fields and then sets
// finished (release); the main thread reads them only after seeing finished (acquire).
struct HttpGet::Shared {
    std::string url;
    long timeout_ms = 5000;
    std::atomic<bool> cancel{false};
    std::atomic<bool> finished{false};
    bool succeeded = false;
    bool too_large = false;
    long status = 0;
    std::string body;
    std::string error;
};

namespace {

// Counts running workers, so shutdown can stop them before the process tears down the
// libraries they use. Never destroyed: a late worker may still report to it during exit.
struct Workers {
    std::mutex m;
    std::condition_variable cv;
    int running = 0;
    bool held = false;
    std::atomic<bool> stopping{false};
};
Workers& workers() {
    static Workers* w = new Workers;
    return *w;
}

// At exit, give workers a moment to stop before static destruction.
struct ExitGuard {
    ~ExitGuard() { HttpGet::stop_all(2.f); }
};

size_t on_body(char* data, size_t size, size_t count, void* user) {
    auto* s = static_cast<HttpGet::Shared*>(user);
    const size_t n = size * count;
    if (s->body.size() + n > HttpGet::k_max_body) {
        s->too_large = true;
        return 0;  // fails the transfer
    }
    s->body.append(data, n);
    return n;
}

int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* s = static_cast<HttpGet::Shared*>(user);
    return s->cancel.load() || workers().stopping.load() ? 1 : 0;
}

void fetch(HttpGet::Shared& s) {
    // The first request loads libcurl here, off the main thread; without it the request fails
    // like any other network failure and the game goes on.
    {
        Workers& w = workers();
        std::unique_lock lock(w.m);
        w.cv.wait(lock, [&] { return !w.held || w.stopping.load() || s.cancel.load(); });
    }
    if (s.cancel.load()) {
        s.error = "cancelled";
        return;
    }
    // Nor while the game is closing: the library's TLS set-up registers its own clean-up to run
    // at exit, which must not meet a set-up or a transfer still under way.
    if (workers().stopping.load()) {
        s.error = "the game is closing";
        return;
    }
    const CurlLibrary* api = curl_library(&s.error);
    if (!api) return;
    CURL* c = api->easy_init();
    if (!c) {
        s.error = "the HTTP library could not start";
        return;
    }
    char errbuf[CURL_ERROR_SIZE] = {};
    // A runtime libcurl older than the headers may not know an option; the protocol limits
    // among them are what keeps a redirect away from file: and the like, so any refused
    // option fails the request rather than fetching without it.
    CURLcode rc = CURLE_OK;
    auto set = [&](CURLoption option, auto value) {
        if (rc == CURLE_OK) rc = api->easy_setopt(c, option, value);
    };
    set(CURLOPT_URL, s.url.c_str());
    set(CURLOPT_NOSIGNAL, 1L);  // no SIGALRM from a worker thread
    set(CURLOPT_TIMEOUT_MS, s.timeout_ms);
    set(CURLOPT_CONNECTTIMEOUT_MS, s.timeout_ms);
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, 5L);
    set(CURLOPT_USERAGENT, "chainroll/" CHAINROLL_VERSION);
    set(CURLOPT_ERRORBUFFER, errbuf);
    set(CURLOPT_WRITEFUNCTION, on_body);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&s));
    set(CURLOPT_NOPROGRESS, 0L);
    set(CURLOPT_XFERINFOFUNCTION, on_progress);
    set(CURLOPT_XFERINFODATA, static_cast<void*>(&s));
    if (rc != CURLE_OK) {
        s.error = std::string("the HTTP library refused a setting: ") + api->easy_strerror(rc);
        api->easy_cleanup(c);
        return;
    }

    rc = api->easy_perform(c);
    api->easy_getinfo(c, CURLINFO_RESPONSE_CODE, &s.status);
    if (rc != CURLE_OK) {
        if (s.too_large)
            s.error = "the answer is larger than the request allows";
        else
            s.error = errbuf[0] ? errbuf : api->easy_strerror(rc);
        s.body.clear();
    } else if (s.status < 200 || s.status > 299) {
        s.error = "the server answered " + std::to_string(s.status);
    } else {
        s.succeeded = true;
    }
    api->easy_cleanup(c);
}

}  // namespace

void HttpGet::abandon() {
    if (state_ && !state_->finished.load()) {
        state_->cancel.store(true);
        workers().cv.notify_all();  // a worker held back before it began ends now
    }
    state_.reset();
}

void HttpGet::start(std::string url, float timeout_seconds) {
    begin(std::move(url));

    auto s = std::make_shared<Shared>();
    s->url = url_;
    const float t = std::isfinite(timeout_seconds) ? std::clamp(timeout_seconds, 0.05f, 60.f) : k_default_timeout;
    s->timeout_ms = std::lround(t * 1000.f);
    state_ = s;
    s->url = detail::checked_address(url_, s->error);
    if (s->url.empty()) {
        s->finished.store(true);
        return;
    }

    static ExitGuard guard;  // at exit, stops the workers before the libraries they use go
    Workers& w = workers();
    {
        std::lock_guard lock(w.m);
        ++w.running;
    }
    std::thread([s] {
        fetch(*s);
        s->finished.store(true, std::memory_order_release);
        Workers& w = workers();
        std::lock_guard lock(w.m);
        --w.running;
        w.cv.notify_all();
    }).detach();
}

void HttpGet::poll() {
    if (done_ || !state_ || !state_->finished.load(std::memory_order_acquire)) return;
    done_ = true;
    succeeded_ = state_->succeeded;
    status_ = state_->status;
    body_ = std::move(state_->body);
    error_ = std::move(state_->error);
    state_.reset();
}

bool HttpGet::done() {
    poll();
    return done_;
}

void HttpGet::hold_work(bool held) {
    Workers& w = workers();
    {
        std::lock_guard lock(w.m);
        w.held = held;
    }
    w.cv.notify_all();
}

bool HttpGet::stop_all(float max_wait_seconds) {
    Workers& w = workers();
    {
        std::lock_guard lock(w.m);  // a worker waiting on the hold sees the flag
        w.stopping.store(true);
    }
    w.cv.notify_all();
    std::unique_lock lock(w.m);
    const bool none_left = w.cv.wait_for(lock, std::chrono::duration<float>(std::max(max_wait_seconds, 0.f)),
                                         [&] { return w.running == 0; });
    lock.unlock();
    // Workers that outlived the wait stay told to stop.
    if (none_left) w.stopping.store(false);
    return none_left;
}

int HttpGet::workers_running() {
    Workers& w = workers();
    std::lock_guard lock(w.m);
    return w.running;
}

}  // namespace eng
