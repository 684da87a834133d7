/*
 * Runs the engine's own blocking loop and returns its exit status.
 */
#include "platform/app/engine.h"
#include "platform/app/main_loop.h"

namespace eng {

int run_main_loop(Engine& engine) { return engine.run(); }

}  // namespace eng
