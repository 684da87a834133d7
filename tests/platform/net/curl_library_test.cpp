/*
 * Loads libcurl at run time through load_curl_library and checks what comes back when the library
 * is absent, when it lacks the curl functions, and when it is the installed one. A failure must
 * leave the CurlLibrary empty and name the culprit in the error. A success must fill the function
 * table, which curl_library() then shares between threads.
 */
#include "platform/net/desktop/curl_library.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace eng;

TEST(CurlLibrary, AMissingLibraryFailsWithItsName) {
    CurlLibrary lib;
    std::string error;
    EXPECT_FALSE(load_curl_library("libcurl-not-installed.so.4", lib, error));
    EXPECT_NE(error.find("libcurl-not-installed.so.4"), std::string::npos) << error;
    EXPECT_EQ(lib.handle, nullptr);
    EXPECT_EQ(lib.easy_perform, nullptr);
}

TEST(CurlLibrary, ALibraryWithoutTheFunctionsFailsNamingTheFirstMissing) {
    // Present on every Linux system, and not libcurl.
    CurlLibrary lib;
    std::string error;
    // This library opens, so the failure comes at the symbol lookup, after which the handle must
    // be empty again.
    EXPECT_FALSE(load_curl_library("libm.so.6", lib, error));
    EXPECT_NE(error.find("libm.so.6"), std::string::npos) << error;
    EXPECT_NE(error.find("curl_global_init"), std::string::npos) << error;
    EXPECT_EQ(lib.handle, nullptr);
    EXPECT_EQ(lib.global_init, nullptr);
}

TEST(CurlLibrary, TheInstalledLibraryLoadsOnceForEveryThread) {
    CurlLibrary lib;
    std::string error;
    ASSERT_TRUE(load_curl_library(k_curl_library_name, lib, error)) << error;
    EXPECT_TRUE(error.empty());
    for (const void* fn : {(const void*)lib.global_init, (const void*)lib.easy_init, (const void*)lib.easy_setopt,
                           (const void*)lib.easy_perform, (const void*)lib.easy_getinfo, (const void*)lib.easy_strerror,
                           (const void*)lib.easy_cleanup})
        EXPECT_NE(fn, nullptr);

    // First use from several threads at once: one load and set-up, the same answer for all.
    std::vector<const CurlLibrary*> seen(8, nullptr);
    std::vector<std::thread> threads;
    // Each thread writes its own element of a vector that no longer grows, so no lock is needed
    // before the joins.
    for (auto& slot : seen) threads.emplace_back([&slot] { slot = curl_library(); });
    for (auto& t : threads) t.join();
    ASSERT_NE(seen[0], nullptr);
    for (const CurlLibrary* p : seen) EXPECT_EQ(p, seen[0]);
    // A process maps a shared library once, so both loads resolve easy_init to one address.
    EXPECT_EQ(seen[0]->easy_init, lib.easy_init) << "the game's copy is the installed library";
}
