#pragma once
// A fixture for the layer check: physics and audio are peers over core, neither uses the other.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
