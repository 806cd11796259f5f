#pragma once
// A fixture for the layer check: render may use ui and core.
#include "engine/ui/UIDrawList.h"
#include "engine/core/GameObject.h"
#include <vector>
#include "RenderLocal.h"
