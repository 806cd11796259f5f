#pragma once
// A fixture for the layer-order check: data stands below flow, so this include must be named.
#include "game/data/Fine.h"
#include "game/flow/Gameflow.h"
