#pragma once
// A fixture for the layer check: includes are written from the root.
#include "../runtime/Bootstrap.h"
