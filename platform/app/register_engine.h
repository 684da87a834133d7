// The engine's list of component registrations: every engine folder's register function, each
// of which calls its classes' own reflect(). A component name registered twice stops the
// program (TypeRegistry::add), so this list runs once per process, whoever asks first (the
// Engine, the game's list, a test).
#pragma once

namespace eng {

void register_engine_components();

}  // namespace eng
