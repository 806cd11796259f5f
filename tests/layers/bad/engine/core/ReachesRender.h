#pragma once
// A fixture for the layer check: core stands below every other engine folder.
#include "engine/render/Renderer.h"
