#pragma once

#include "app/AppOptions.h"

namespace pz::app {

// Runs a sub-command ("save dump FILE", "content check [DIR]", "notifications"); returns its exit
// code, 2 for an unknown command or missing argument.
int RunCommand(const AppOptions& options);

} // namespace pz::app
