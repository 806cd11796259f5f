#pragma once
// A fixture for the layer check: a folder with no place in the game's order.
#include "game/runtime/Bootstrap.h"
