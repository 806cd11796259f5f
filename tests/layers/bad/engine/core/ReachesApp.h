#pragma once
// A fixture for the layer check: the engine knows nothing of the executable.
#include "app/GameRunner.h"
