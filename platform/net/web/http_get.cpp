// HttpGet in the browser: the page's own fetch, answered through a table the frame polls, so
// no frame ever waits for the network. A browser refuses most requests to another origin (and
// a refused one looks like no network at all), so an address outside the page's origin is
// answered from the browser's own online state, and nothing is sent for it.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/net/http_get.h"
#include "platform/net/web_address.h"
#include "platform/net/network_rules.h"

namespace eng {

struct HttpGet::Shared {
    int id = 0;  // the page's request number; 0 once its answer has been taken
};

namespace {

EM_JS(int, web_fetch_start, (const char* url_c, int timeout_ms, int max_body), {
    const table = Module.chainrollFetches || (Module.chainrollFetches = {next: 1, requests: {}});
    const id = table.next++;
    const req = {done: false, ok: false, status: 0, body: '', error: ''};
    table.requests[id] = req;
    const finish = (ok, status, body, error) => {
        if (req.done) return;
        Object.assign(req, {done: true, ok, status, body, error});
    };
    let target;
    try {
        target = new URL(UTF8ToString(url_c), location.href);
    } catch (e) {
        finish(false, 0, '', 'not a valid address');
        return id;
    }
    if (target.origin !== location.origin) {
        // Answered at the next poll, as a request would be, never within the call.
        setTimeout(() => navigator.onLine ? finish(true, 204, '', '') : finish(false, 0, '', 'the browser is offline'), 0);
        return id;
    }
    const abort = new AbortController();
    req.abort = abort;
    const timer = setTimeout(() => { abort.abort(); finish(false, 0, '', 'timed out'); }, timeout_ms);
    fetch(target.href, {cache: 'no-store', signal: abort.signal, redirect: 'follow', credentials: 'same-origin'})
        .then(async (r) => {
            const text = await r.text();
            clearTimeout(timer);
            if (text.length > max_body) finish(false, r.status, '', 'the answer is larger than the request allows');
            else if (r.ok) finish(true, r.status, text, '');
            else finish(false, r.status, '', 'the server answered ' + r.status);
        })
        .catch((e) => { clearTimeout(timer); finish(false, 0, '', String(e && e.message || e)); });
    return id;
});

// 1 when finished (the fields are then copied out and the request forgotten), 0 while running.
EM_JS(int, web_fetch_take, (int id, int* ok, int* status, char** body, char** error), {
    const table = Module.chainrollFetches;
    const req = table && table.requests[id];
    if (!req) { HEAP32[ok >> 2] = 0; HEAP32[status >> 2] = 0; HEAPU32[body >> 2] = 0; HEAPU32[error >> 2] = 0; return 1; }
    if (!req.done) return 0;
    delete table.requests[id];
    const copy = (s) => { const n = lengthBytesUTF8(s) + 1; const p = _malloc(n); stringToUTF8(s, p, n); return p; };
    HEAP32[ok >> 2] = req.ok ? 1 : 0;
    HEAP32[status >> 2] = req.status;
    HEAPU32[body >> 2] = copy(req.body);
    HEAPU32[error >> 2] = copy(req.error);
    return 1;
});

EM_JS(void, web_fetch_abandon, (int id), {
    const table = Module.chainrollFetches;
    const req = table && table.requests[id];
    if (!req) return;
    if (req.abort) req.abort.abort();
    delete table.requests[id];
});

EM_JS(int, web_fetch_running, (), {
    const table = Module.chainrollFetches;
    return table ? Object.values(table.requests).filter((r) => !r.done).length : 0;
});

std::string take_string(char* p) {
    std::string s = p ? p : "";
    std::free(p);
    return s;
}

}  // namespace

void HttpGet::abandon() {
    if (state_ && state_->id) web_fetch_abandon(state_->id);
    state_.reset();
}

void HttpGet::start(std::string url, float timeout_seconds) {
    begin(std::move(url));
    state_ = std::make_shared<Shared>();
    const std::string routed = detail::checked_address(url_, error_);
    if (routed.empty()) {
        done_ = true;
        state_.reset();
        return;
    }
    const float t = std::isfinite(timeout_seconds) ? std::clamp(timeout_seconds, 0.05f, 60.f) : k_default_timeout;
    state_->id = web_fetch_start(routed.c_str(), static_cast<int>(std::lround(t * 1000.f)), static_cast<int>(k_max_body));
}

void HttpGet::poll() {
    if (done_ || !state_ || !state_->id) return;
    int ok = 0, status = 0;
    char* body = nullptr;
    char* error = nullptr;
    if (!web_fetch_take(state_->id, &ok, &status, &body, &error)) return;
    state_->id = 0;
    done_ = true;
    succeeded_ = ok != 0;
    status_ = status;
    body_ = take_string(body);
    error_ = take_string(error);
    if (!succeeded_ && error_.empty()) error_ = "no answer";
    state_.reset();
}

bool HttpGet::done() {
    poll();
    return done_;
}

// Nothing competes with a request in the browser: it starts at once.
void HttpGet::hold_work(bool) {}

bool HttpGet::stop_all(float) { return true; }

int HttpGet::workers_running() { return web_fetch_running(); }

}  // namespace eng
