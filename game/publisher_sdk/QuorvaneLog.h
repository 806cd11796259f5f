#pragma once

#include <string_view>

#include "game/publisher_sdk/QuorvaneTypes.h"

namespace pz::Quorvane {

// The bridge's log: every message prefixed "QuorvaneSDK > ", kept only at or above the level of
// QuorvaneSettings (VERBOSE and DEBUG to the information log, WARNING and ERROR to theirs).
void Log(LogLevel level, std::string_view message);
// The level in force (the settings asset's, read once).
LogLevel CurrentLogLevel();

} // namespace pz::Quorvane
