#pragma once
// A fixture for the layer check: the content knows nothing of the executable.
#include "app/Platform.h"
