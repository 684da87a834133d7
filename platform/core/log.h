// The game's own log lines go to standard output; engine diagnostics to standard error.
// Tests can capture the game log through set_log_sink.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace eng {

void log_line(std::string_view line);
void log_error(std::string_view line);
// Replaces where log_line writes; nullptr restores standard output. The sink sees each line.
void set_log_sink(std::function<void(std::string_view)> sink);

}  // namespace eng
