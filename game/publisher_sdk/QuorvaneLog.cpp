/*
 * Filters the bridge's messages by level and passes the rest to the engine log under a common
 * prefix. The level is looked up again for each message, with DEBUG when the settings cannot be
 * loaded.
 */
#include "game/publisher_sdk/QuorvaneLog.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/publisher_sdk/QuorvaneSettings.h"

namespace pz::Quorvane {

LogLevel CurrentLogLevel() {
    if (!Resources::Exists(QuorvaneSettings::ResourcePath))
        return LogLevel::DEBUG;
    const QuorvaneSettings* settings = Resources::Load<QuorvaneSettings>(QuorvaneSettings::ResourcePath);
    return settings ? settings->logLevel : LogLevel::DEBUG;
}

void Log(LogLevel level, std::string_view message) {
    // Levels compare by number: with WARNING (2) in force, DEBUG (1) is dropped and ERROR (3)
    // passes.
    if (static_cast<int>(level) < static_cast<int>(CurrentLogLevel()))
        return;
    const std::string line = "QuorvaneSDK > " + std::string(message);
    switch (level) {
    case LogLevel::VERBOSE:
    case LogLevel::DEBUG:
        pz::Log::Info(line);
        return;
    case LogLevel::WARNING:
        pz::Log::Warning(line);
        return;
    case LogLevel::ERROR:
        pz::Log::Error(line);
        return;
    // Reached when NONE or a number outside the enumeration is passed as a message's level; the
    // text is still logged, as an error.
    default:
        pz::Log::Error("LogLevel is at an incorrect value. " + line);
    }
}

} // namespace pz::Quorvane
