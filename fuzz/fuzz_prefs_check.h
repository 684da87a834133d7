// What the preference fuzz target checks for one input, shared with the regression test that
// replays the inputs kept in fuzz/corpus/regressions/prefs.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/prefs/prefs.h"

namespace fuzz {

using PrefValues = std::map<std::string, int32_t, std::less<>>;

[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "prefs check failed: %s\n", what);
    std::abort();
}

// Any bytes parse or are refused; what parses writes back and reads again to the same values.
// Opening the bytes as the store's file gives the same values, or an empty store with the
// file moved aside when they do not parse. Returns whether the text parsed.
inline bool check_prefs_text(std::string_view text, const std::string& scratch_path) {
    PrefValues values, again;
    std::string err;
    const bool ok = eng::Prefs::parse(text, values, err);
    if (ok && (!eng::Prefs::parse(eng::Prefs::serialise(values), again, err) || again != values))
        fail("the written file does not read back to the same values");
    if (!ok && err.empty()) fail("a refused file gives no reason");

    std::error_code ec;
    std::filesystem::remove(scratch_path + ".bad", ec);
    {
        std::ofstream out(scratch_path, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    eng::Prefs store;
    store.open(scratch_path);
    if (ok && store.values() != values) fail("opening the file gives other values than parsing it");
    if (!ok) {
        if (!store.values().empty()) fail("a refused file leaves values in the store");
        if (std::filesystem::exists(scratch_path) || !std::filesystem::exists(scratch_path + ".bad"))
            fail("a refused file is not moved aside");
    }
    return ok;
}

}  // namespace fuzz
