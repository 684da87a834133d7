// Fuzz target: the preference file reader. Any bytes must parse or be refused, never crash,
// and whatever parses must write back and read again to the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/prefs/prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, int32_t, std::less<>> values, again;
    std::string err;
    if (!eng::Prefs::parse(text, values, err)) return 0;
    if (!eng::Prefs::parse(eng::Prefs::serialise(values), again, err) || again != values) std::abort();
    return 0;
}
