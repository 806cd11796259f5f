#pragma once
// A fixture for the layer check: data stands below flow.
#include "game/data/Fine.h"
#include "game/flow/Gameflow.h"
