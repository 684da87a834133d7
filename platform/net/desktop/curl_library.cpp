#include "platform/net/desktop/curl_library.h"

#include <dlfcn.h>

#include <mutex>

#include "platform/core/log.h"

namespace eng {

namespace {

template <typename Fn>
bool look_up(void* handle, const char* name, const char* symbol, Fn& fn, std::string& error) {
    void* p = dlsym(handle, symbol);
    if (!p) {
        error = std::string(name) + " has no " + symbol;
        return false;
    }
    fn = reinterpret_cast<Fn>(p);
    return true;
}

}  // namespace

bool load_curl_library(const char* name, CurlLibrary& out, std::string& error) {
    out = CurlLibrary{};
    void* h = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        const char* why = dlerror();
        error = std::string(name) + " could not be loaded: " + (why ? why : "unknown reason");
        return false;
    }
    CurlLibrary lib;
    lib.handle = h;
    const bool ok = look_up(h, name, "curl_global_init", lib.global_init, error) &&
                    look_up(h, name, "curl_easy_init", lib.easy_init, error) &&
                    look_up(h, name, "curl_easy_setopt", lib.easy_setopt, error) &&
                    look_up(h, name, "curl_easy_perform", lib.easy_perform, error) &&
                    look_up(h, name, "curl_easy_getinfo", lib.easy_getinfo, error) &&
                    look_up(h, name, "curl_easy_strerror", lib.easy_strerror, error) &&
                    look_up(h, name, "curl_easy_cleanup", lib.easy_cleanup, error);
    if (!ok) {
        dlclose(h);
        return false;
    }
    out = lib;
    error.clear();
    return true;
}

const CurlLibrary* curl_library(std::string* error) {
    // Written once inside call_once, read-only afterwards: call_once orders the writes before
    // every later caller's reads.
    static CurlLibrary lib;
    static bool ready = false;
    static std::string failure;
    static std::once_flag once;
    std::call_once(once, [] {
        if (!load_curl_library(k_curl_library_name, lib, failure)) {
            log_error("network requests are off: " + failure);
            return;
        }
        // Only this thread touches libcurl until call_once returns, so its global set-up never
        // runs twice or alongside a transfer; no other part of the game uses the libraries it
        // sets up (TLS, SSH), which is what makes running it off the main thread safe.
        const CURLcode rc = lib.global_init(CURL_GLOBAL_DEFAULT);
        if (rc != CURLE_OK) {
            failure = std::string(k_curl_library_name) + " could not start: " + lib.easy_strerror(rc);
            log_error("network requests are off: " + failure);
            return;
        }
        ready = true;
    });
    if (!ready && error) *error = failure;
    return ready ? &lib : nullptr;
}

}  // namespace eng
