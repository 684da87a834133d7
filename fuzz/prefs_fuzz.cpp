// Fuzz target: the preference file reader. Any bytes must parse or be refused, never crash;
// what parses must write back and read again to the same values (see fuzz_prefs_check.h).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_prefs_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string scratch =
        (std::filesystem::temp_directory_path() / ("chainroll_prefs_fuzz_" + std::to_string(::getpid()) + ".json"))
            .string();
    fuzz::check_prefs_text(std::string_view(reinterpret_cast<const char*>(data), size), scratch);
    return 0;
}
