#pragma once

#include "app/AppOptions.h"

namespace pz::app {

// Runs the game, headless or in a window, until the user quits or a stop option is reached.
// Returns the process exit code.
int RunGame(const AppOptions& options);

} // namespace pz::app
