/*
 * Turns the program's arguments into Options and holds the help text. parse_command_line walks the
 * arguments once from left to right, and the small helpers accept a number just when the whole
 * text is one. The first fault stops the walk with false and a message in error, while options
 * read before it stay written in o, so a caller should not use o after a failure. A repeated
 * single-value option keeps its last value, whereas taps and presses pile up.
 */
#include "platform/app/command_line.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace eng {

// The parser does not read this text, so a new option has to be added in both places.
std::string usage() {
    return "usage: chainroll [--headless | --offscreen] [--prefs FILE] [--scene FILE] [--seed N]\n"
           "                 [--seconds S] [--runs N] [--autoplay] [--tap T,...] [--press OP@T,...]\n"
           "                 [--shots DIR] [--shot-every S] [--fps N] [--help] [--version]\n"
           "\n"
           "  --headless      no window, GPU or sound; frames advance by 1/fps as fast as possible\n"
           "  --offscreen     full drawing with no visible window (for screenshots)\n"
           "  --prefs FILE    preference file (default $XDG_DATA_HOME/chainroll/prefs.json)\n"
           "  --scene FILE    scene file (default: the game's own, beside the executable)\n"
           "  --seed N        repeatable run\n"
           "  --seconds S     quit after S seconds of game time (0: after the first frame)\n"
           "  --runs N        quit after N ended runs (won or lost)\n"
           "  --autoplay      the built-in player plays\n"
           "  --tap T,...     a touch begins at each game time T\n"
           "  --press OP@T,.. press the control bound to operation OP at game time T\n"
           "  --shots DIR     write a PNG every --shot-every seconds of game time (default 0.5)\n"
           "  --fps N         frame rate of --headless and --offscreen runs (default 60)\n";
}

static bool to_float(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    // The end check refuses trailing text such as "1.5s", and isfinite refuses "inf", "nan" and
    // overflow such as "1e99". Note that out may have been overwritten even when the result is
    // false.
    return end == s.c_str() + s.size() && std::isfinite(out);
}

template <class T>
static bool to_int(const std::string& s, T& out) {
    // from_chars takes no leading spaces or plus sign, and no minus for an unsigned type, so "-1"
    // fails as a seed. Overflow comes back as an error code, and "60fps" fails because the pointer
    // stops before the end.
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// An empty item in the middle is kept, so "1,,2" gives three items and the empty one then fails as
// a number. A trailing separator adds nothing, and an empty string gives no items.
static std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> r;
    std::stringstream ss(s);
    std::string item;
    while (std::getline(ss, item, sep)) r.push_back(item);
    return r;
}

bool parse_command_line(int argc, const char* const* argv, Options& o, std::string& error) {
    bool mode_set = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as it stands and moves i past it, so the loop does not read it
        // as an option. A leading dash is no obstacle: "--seconds -1" gets as far as the range
        // check.
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless" || a == "--offscreen") {
            // Any second mode option is refused, because mode can hold just one choice.
            if (mode_set) {
                error = "--headless and --offscreen exclude each other";
                return false;
            }
            mode_set = true;
            o.mode = a == "--headless" ? RunMode::Headless : RunMode::Offscreen;
        } else if (a == "--prefs") {
            if (!value(o.prefs_path)) return false;
            // The comma operator stores the message and then yields false, so one return does
            // both; the number options below use the same form.
            if (o.prefs_path.empty()) return error = "--prefs needs a file name, not an empty one", false;
        } else if (a == "--scene") {
            if (!value(o.scene_path)) return false;
        } else if (a == "--seed") {
            uint64_t s;
            if (!value(v)) return false;
            if (!to_int(v, s)) return error = "--seed needs a non-negative integer, not '" + v + "'", false;
            o.seed = s;
        } else if (a == "--seconds") {
            float s;
            if (!value(v)) return false;
            // Zero is accepted and, as the help text says, means quitting after the first frame.
            if (!to_float(v, s) || s < 0) return error = "--seconds needs a number of seconds, not '" + v + "'", false;
            o.seconds = s;
        } else if (a == "--runs") {
            int n;
            if (!value(v)) return false;
            if (!to_int(v, n) || n < 1) return error = "--runs needs a positive integer, not '" + v + "'", false;
            o.runs = n;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--tap") {
            if (!value(v)) return false;
            for (auto& t : split(v, ',')) {
                float f;
                if (!to_float(t, f) || f < 0) return error = "--tap needs game times like 1.5,2,3.25, not '" + t + "'", false;
                o.taps.push_back(f);
            }
        } else if (a == "--press") {
            if (!value(v)) return false;
            for (auto& p : split(v, ',')) {
                // The last '@' separates the time, so an operation may itself contain one: "a@b@2"
                // gives operation "a@b" at time 2.
                auto at = p.rfind('@');
                float f;
                // The npos test has to come first, since npos + 1 wraps to 0 and substr would then
                // return the whole entry. A position of 0 means the operation is empty.
                if (at == std::string::npos || at == 0 || !to_float(p.substr(at + 1), f) || f < 0)
                    return error = "--press needs OP@T entries like StartGame@1, not '" + p + "'", false;
                o.presses.push_back({p.substr(0, at), f});
            }
        } else if (a == "--shots") {
            if (!value(o.shots_dir)) return false;
        } else if (a == "--shot-every") {
            if (!value(v)) return false;
            // Parsed straight into the option, unlike --seconds, so a refused value may remain in
            // o.
            if (!to_float(v, o.shot_every) || o.shot_every <= 0)
                return error = "--shot-every needs a positive number of seconds, not '" + v + "'", false;
        } else if (a == "--fps") {
            if (!value(v)) return false;
            // The lower bound keeps the 1/fps frame step finite; 60 gives steps of about 0.0167
            // seconds.
            if (!to_int(v, o.fps) || o.fps < 1 || o.fps > 1000) return error = "--fps needs an integer 1..1000, not '" + v + "'", false;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad option later on the line still makes the call
            // fail.
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else {
            // Plain words land here too, as there are no positional arguments.
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    return true;
}

}  // namespace eng
