#pragma once
// A fixture for the layer-order check: data may use the runtime below it.
#include "game/runtime/Bootstrap.h"
