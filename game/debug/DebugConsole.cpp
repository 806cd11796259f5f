#include "game/debug/DebugConsole.h"

// The marker has no behaviour; this file keeps the class's pair complete.
