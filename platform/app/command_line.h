// The command line of the game executable.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

enum class RunMode { Window, Offscreen, Headless };

struct TimedPress {
    std::string op;
    float at = 0;
};

struct Options {
    RunMode mode = RunMode::Window;
    std::string prefs_path;  // empty: the default location
    std::string scene_path;  // empty: scene/Game.json beside the executable's source
    std::optional<uint64_t> seed;
    std::optional<float> seconds;
    std::optional<int> runs;
    bool autoplay = false;
    std::vector<float> taps;
    std::vector<TimedPress> presses;
    std::string shots_dir;
    float shot_every = 0.5f;
    int fps = 60;
    // Every network request for an address off this machine goes here instead (a loopback
    // address: a local server or a closed local port); empty: requests go where addressed.
    // Tests and scripted runs set it (the executable takes it from CHAINROLL_NET_REDIRECT).
    std::string net_redirect;
    bool help = false;
    bool version = false;
};

// Parses argv; on a bad command line returns false with a message naming the problem.
bool parse_command_line(int argc, const char* const* argv, Options& out, std::string& error);
std::string usage();

}  // namespace eng
