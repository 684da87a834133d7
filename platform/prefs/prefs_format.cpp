// The store's file format: one JSON object of 32-bit integers.
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/prefs/prefs.h"

namespace eng {

// Out is emptied before parsing, so a false return leaves no entries from an earlier call.
bool Prefs::parse(std::string_view text, std::map<std::string, int32_t, std::less<>>& out, std::string& error,
                  std::vector<std::string>* dropped) {
    out.clear();
    if (dropped) dropped->clear();
    // With exceptions off, malformed text gives a discarded value instead of a throw.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    if (!j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    for (auto& [k, v] : j.items()) {
        const char* why = nullptr;
        // Large positives are compared unsigned: 18446744073709551615 read as int64_t would become
        // -1 and pass the range test. A fraction, even 3.0, counts as not an integer.
        if (!v.is_number_integer()) why = "not an integer";
        else if (v.is_number_unsigned() ? v.get<uint64_t>() > static_cast<uint64_t>(hi)
                                        : v.get<int64_t>() < lo || v.get<int64_t>() > hi)
            why = "out of range";
        if (why) {
            if (dropped) dropped->push_back("'" + k + "' (" + why + ")");
            continue;
        }
        out[k] = static_cast<int32_t>(v.get<int64_t>());
    }
    return true;
}

std::string Prefs::serialise(const std::map<std::string, int32_t, std::less<>>& values) {
    // Starting from an object makes an empty map write {}, which parse accepts; a default json
    // value would write null.
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : values) j[k] = v;
    return j.dump(1) + "\n";
}

}  // namespace eng
