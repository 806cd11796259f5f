#pragma once
// A fixture for the layer check: the game knows nothing of the executable.
#include "app/AppOptions.h"
