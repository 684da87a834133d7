#include "platform/core/engine_assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace eng {

void assert_failed(std::string_view condition, std::string_view message, const char* file, int line) {
    // Straight to stderr: the log sink may be what is broken, and nothing is buffered for later.
    const std::string text = "engine assert failed: " + std::string(message) + " (" + std::string(condition) +
                             ") at " + file + ":" + std::to_string(line) + "\n";
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
    std::abort();
}

}  // namespace eng
