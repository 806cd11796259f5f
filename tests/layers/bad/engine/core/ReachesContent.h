#pragma once
// A fixture for the layer check: the engine knows nothing of the content.
#include "content/Content.h"
