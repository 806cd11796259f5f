#include "game/ads/GA.h"

#include <cstdio>
#include <exception>

#include "engine/core/Log.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/RemoteConfig.h"
#include "game/publisher_sdk/AnalyticsManager.h"
#include "game/publisher_sdk/Level.h"
#include "game/publisher_sdk/QuorvaneSDK.h"

namespace pz {

bool GA::Initialized = false;

namespace {
// The game never fails because analytics failed.
template <typename F> void Guarded(F&& send) {
    try {
        send();
    } catch (const std::exception& e) {
        Log::Error(std::string(e.what()) + "\r\n\r\n");
    }
}
// The SDK's analytics manager, which fans the event out to its back ends once consent is given;
// absent when the SDK is not up (tools, tests of one screen).
AnalyticsManager* Sdk() {
    return Quorvane::QuorvaneSDK::Analytics();
}
// The SDK's level object for a level's progression: it names the level uniformly and times it;
// none while the SDK's analytics are not up.
ILevel* SdkLevel(const std::string& levelName) {
    return AnalyticsManager::GetLevel(levelName);
}
std::string FormatFloat(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
    return buffer;
}
} // namespace

std::string GA::GetRemoteConfigValue(const std::string& key) {
    return RemoteConfig::GetRemoteConfigValue(key);
}

std::string GA::FormatLevel(int level) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d", level);
    return buffer;
}

void GA::DesignEvent(const std::string& s) {
    if (!Initialized)
        return;
    Log::Info("GA: QuorvaneSDK.Analytics.CustomEvent(" + s + ");");
    // The local record is the development log of what the game reported, until the player refuses.
    Guarded([&] {
        AnalyticsService::DesignEvent(s);
        if (AnalyticsManager* sdk = Sdk())
            sdk->CustomEvent(s);
    });
}

void GA::DesignEvent(const std::string& s, float param) {
    if (!Initialized)
        return;
    Log::Info("GA: QuorvaneSDK.Analytics.CustomEvent(" + s + ", " + FormatFloat(param) + ");");
    Guarded([&] {
        AnalyticsService::DesignEvent(s, param);
        if (AnalyticsManager* sdk = Sdk())
            sdk->CustomEvent(s, param);
    });
}

void GA::StartProgression(const std::string& levelName) {
    if (!Initialized)
        return;
    Log::Info("GA: level.ProgressionStart();");
    Guarded([&] {
        AnalyticsService::ProgressionEvent("start", levelName);
        if (ILevel* level = SdkLevel(levelName))
            level->ProgressionStart();
    });
}

void GA::CompleteProgression(const std::string& levelName, int score) {
    if (!Initialized)
        return;
    Log::Info("GA: level.ProgressionComplete();");
    Log::Info("GA: level.Score(" + std::to_string(score) + ");");
    Guarded([&] {
        AnalyticsService::ProgressionEvent("complete", levelName, score);
        if (ILevel* level = SdkLevel(levelName))
            level->ProgressionComplete().Score(score);
    });
}

void GA::FailProgression(const std::string& levelName, int score) {
    if (!Initialized)
        return;
    Log::Info("GA: level.ProgressionFailed();");
    Log::Info("GA: level.Score(" + std::to_string(score) + ");");
    Guarded([&] {
        AnalyticsService::ProgressionEvent("fail", levelName, score);
        if (ILevel* level = SdkLevel(levelName))
            level->ProgressionFailed().Score(score);
    });
}

void GA::EarnMoney(const std::string& levelName, int earnedValue, int totalValue) {
    if (!Initialized)
        return;
    Log::Info("GA: level.EarnMoney(" + std::to_string(earnedValue) + ", " + std::to_string(totalValue) +
              ");");
    Guarded([&] {
        AnalyticsService::EarnMoney(levelName, earnedValue, totalValue);
        if (ILevel* level = SdkLevel(levelName))
            level->EarnMoney(earnedValue, totalValue);
    });
}

} // namespace pz
