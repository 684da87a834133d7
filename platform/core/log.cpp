/*
 * Writes each line with its newline; a shared callback, when set, receives log_line's text
 * instead, while log_error goes straight to standard error.
 */
#include "platform/core/log.h"

#include <cstdio>

namespace eng {

// Built on first call, so static initialisers elsewhere can log.
static std::function<void(std::string_view)>& sink() {
    static std::function<void(std::string_view)> s;
    return s;
}

void log_line(std::string_view line) {
    if (sink()) {
        sink()(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void log_error(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

void set_log_sink(std::function<void(std::string_view)> s) { sink() = std::move(s); }

}  // namespace eng
