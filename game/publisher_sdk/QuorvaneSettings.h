#pragma once

#include "engine/core/Asset.h"
#include "game/publisher_sdk/QuorvaneTypes.h"

namespace pz::Quorvane {

// The cross-promotion bridge's own settings: how much it logs. Loaded from ResourcePath; without
// the asset the initial value applies.
class QuorvaneSettings final : public Asset {
public:
    static constexpr const char* ResourcePath = "Quorvane/QuorvaneSettings";
    LogLevel logLevel = LogLevel::DEBUG;
};

} // namespace pz::Quorvane
