#pragma once
// A fixture for the layer check: the content may use the game and the engine.
#include "game/flow/Gameflow.h"
#include "engine/core/Scene.h"
#include "content/Content.h"
