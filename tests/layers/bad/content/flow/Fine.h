#pragma once
// A fixture for the layer check: the content may use the game and the engine.
#include "content/Content.h"
#include "engine/core/Scene.h"
#include "game/flow/Gameflow.h"
