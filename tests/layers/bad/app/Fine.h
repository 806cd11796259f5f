#pragma once
// A fixture for the layer check: the executable may use everything.
#include "content/Content.h"
#include "game/flow/Gameflow.h"
