#pragma once
// A fixture for the layer check: a folder with no place in the engine's order.
#include "engine/core/Component.h"
