// The game executable: parses the command line, registers the game's components and runs the
// engine loop.
#include <cstdio>
#include <string>

#include "game/register_game.h"
#include "platform/app/engine.h"
#include "platform/core/log.h"

int main(int argc, char** argv) {
    eng::Options options;
    std::string error;
    if (!eng::parse_command_line(argc, argv, options, error)) {
        std::fprintf(stderr, "chainroll: %s\n%s", error.c_str(), eng::usage().c_str());
        return 2;
    }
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
    return engine.run();
}
