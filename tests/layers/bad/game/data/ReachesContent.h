#pragma once
// A fixture for the layer check: the game knows nothing of the content built over it.
#include "content/Content.h"
