#pragma once
// A fixture for the layer check: a file outside every folder of game/.
#include "game/runtime/Bootstrap.h"
