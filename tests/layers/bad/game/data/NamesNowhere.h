#pragma once
// A fixture for the layer check: an include into a folder with no place in the order.
#include "game/nowhere/Orphan.h"
