// libcurl, opened at run time on first use instead of linked into the game.
//
// Linking libcurl makes every start of the game load and relocate its dozens of dependencies
// (TLS, Kerberos, LDAP, ...) before main(), for one request made a while later on a worker
// thread. The curl headers still give the types and constants; the functions come from here.
//
//   std::string why;
//   if (const CurlLibrary* curl = curl_library(&why)) curl->easy_init() ...
#pragma once
#include <curl/curl.h>

#include <string>

namespace eng {

// The functions the HTTP requests call, with libcurl's own signatures.
struct CurlLibrary {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    void* handle = nullptr;  // from dlopen; never closed once loaded
};

// The name the game loads libcurl under (its soname on Linux and Android).
inline constexpr const char* k_curl_library_name = "libcurl.so.4";

// Opens the named library and looks up every function above. Returns false, with a reason that
// names the library (and the missing function, if one is), when it cannot be opened or lacks one
// of them; nothing stays loaded then. Does not initialise libcurl.
bool load_curl_library(const char* name, CurlLibrary& out, std::string& error);

// The game's libcurl: loaded and initialised by the first caller, whatever its thread, once for
// the whole process; later calls return the same result at once. nullptr when it cannot be
// loaded, with the reason in *error; the failure is reported once on standard error.
const CurlLibrary* curl_library(std::string* error = nullptr);

}  // namespace eng
