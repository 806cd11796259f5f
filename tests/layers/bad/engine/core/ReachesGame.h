#pragma once
// A fixture for the layer check: the engine knows nothing of the game.
#include "game/flow/Gameflow.h"
