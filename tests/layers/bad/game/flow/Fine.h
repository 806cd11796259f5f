#pragma once
// A fixture for the layer check: the flow may use everything below it, and the engine.
#include "engine/physics/PhysicsWorld.h"
#include "game/ads/AdsPlayer.h"
#include "game/data/GameSettings.h"
#include "game/publisher_sdk/QuorvaneSDK.h"
