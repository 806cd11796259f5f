#pragma once
// A fixture for the layer check: render may use ui and core.
#include "RenderLocal.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIDrawList.h"
#include <vector>
