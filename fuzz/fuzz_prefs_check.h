// What the preference fuzz target checks for one input, shared with the regression test that
// replays the inputs kept in fuzz/corpus/regressions/prefs.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/prefs/prefs.h"

namespace fuzz {

using PrefValues = std::map<std::string, int32_t, std::less<>>;

[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "prefs check failed: %s\n", what);
    std::abort();
}

// Removes the numbered backups a previous input left beside the scratch store.
inline void remove_backups(const std::string& scratch_path) {
    const std::filesystem::path scratch(scratch_path);
    const std::string prefix = scratch.filename().string() + ".bad.";
    std::error_code ec;
    for (std::filesystem::directory_iterator it(scratch.parent_path(), ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind(prefix, 0) == 0) std::filesystem::remove(it->path(), ec);
}

// Whether refused bytes may be a damaged store, which is moved aside: text starting with "{"
// after whitespace, nothing but whitespace, or nothing but NUL bytes. Any other file is left as
// it is.
inline bool may_be_store(std::string_view text) {
    if (text.find_first_not_of('\0') == std::string_view::npos) return true;
    const size_t first = text.find_first_not_of(" \t\r\n");
    return first == std::string_view::npos || text[first] == '{';
}

// Any bytes parse or are refused; what parses writes back and reads again to the same values.
// Opening the bytes as the store's file gives the same values (every 32-bit integer entry),
// with the original kept as a backup when entries were dropped; or, when they do not parse,
// an empty store with the file moved aside if it may be a damaged store and left untouched
// otherwise. Returns whether the text parsed.
inline bool check_prefs_text(std::string_view text, const std::string& scratch_path) {
    PrefValues values, again;
    std::string err;
    std::vector<std::string> dropped;
    const bool ok = eng::Prefs::parse(text, values, err, &dropped);
    if (ok && (!eng::Prefs::parse(eng::Prefs::serialise(values), again, err) || again != values))
        fail("the written file does not read back to the same values");
    if (!ok && err.empty()) fail("a refused file gives no reason");

    remove_backups(scratch_path);
    {
        std::ofstream out(scratch_path, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    const std::string backup = scratch_path + ".bad.1";
    eng::Prefs store;
    store.open(scratch_path);
    if (ok && store.values() != values) fail("opening the file gives other values than parsing it");
    if (ok && !dropped.empty() && !std::filesystem::exists(backup)) fail("a file with dropped entries is not kept");
    if (!ok) {
        if (!store.values().empty()) fail("a refused file leaves values in the store");
        if (may_be_store(text)) {
            if (std::filesystem::exists(scratch_path) || !std::filesystem::exists(backup))
                fail("a damaged store is not moved aside");
        } else {
            std::ifstream in(scratch_path, std::ios::binary);
            const std::string now{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            if (std::filesystem::exists(backup) || now != text || store.saving())
                fail("a file that is no store is moved, changed or saved over");
        }
    }
    return ok;
}

}  // namespace fuzz
