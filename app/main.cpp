// The game executable: parses the command line, registers the game's components and runs the
// engine loop.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/register_game.h"
#include "platform/app/engine.h"
#include "platform/app/main_loop.h"
#include "platform/core/log.h"

// What a run leaves behind is already safe when the loop ends: each preference set is written
// through to the file at once. An optimised build therefore leaves at once, without tearing
// down the scene, the sound device and the GL driver (tens of milliseconds the player would
// wait for); the system reclaims all of it. Builds made for checking (debug, sanitizers) tear
// everything down so that leak checkers see a clean end.
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define CHAINROLL_QUICK_EXIT 1
#endif

int main(int argc, char** argv) {
    eng::Options options;
    std::string error;
    if (!eng::parse_command_line(argc, argv, options, error)) {
        std::fprintf(stderr, "chainroll: %s\n%s", error.c_str(), eng::usage().c_str());
        return 2;
    }
    // Tests and scripted runs keep the game's requests on this machine (see Options::net_redirect).
    if (const char* local = std::getenv("CHAINROLL_NET_REDIRECT"); local && *local) options.net_redirect = local;
    if (options.help) {
        std::fputs(eng::usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("chainroll %s\n", CHAINROLL_VERSION);
        return 0;
    }
    game::register_game_components();
    eng::Engine engine(options);
    game::attach_game_hooks(engine);
    if (!engine.start(error)) {
        std::fprintf(stderr, "chainroll: %s\n", error.c_str());
        return engine.window_failed() ? 1 : 3;
    }
    const int rc = eng::run_main_loop(engine);
#ifdef CHAINROLL_QUICK_EXIT
    std::fflush(nullptr);
    std::_Exit(rc);
#endif
    return rc;
}
