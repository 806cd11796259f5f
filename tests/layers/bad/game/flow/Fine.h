#pragma once
// A fixture for the layer-order check: the flow may use everything below it.
#include "game/ads/AdsPlayer.h"
#include "game/data/GameSettings.h"
