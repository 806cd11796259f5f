#include "game/ads/GA.h"

#include <cstdio>
#include <exception>

#include "engine/core/Log.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/RemoteConfig.h"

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
    Guarded([&] { AnalyticsService::DesignEvent(s); });
}

void GA::DesignEvent(const std::string& s, float param) {
    if (!Initialized)
        return;
    Log::Info("GA: QuorvaneSDK.Analytics.CustomEvent(" + s + ", " + FormatFloat(param) + ");");
    Guarded([&] { AnalyticsService::DesignEvent(s, param); });
}

void GA::StartProgression(const std::string& levelName) {
    if (!Initialized)
        return;
    Log::Info("GA: level.ProgressionStart();");
    Guarded([&] { AnalyticsService::ProgressionEvent("start", levelName); });
}

void GA::CompleteProgression(const std::string& levelName, int score) {
    if (!Initialized)
        return;
    Log::Info("GA: level.ProgressionComplete();");
    Log::Info("GA: level.Score(" + std::to_string(score) + ");");
    Guarded([&] { AnalyticsService::ProgressionEvent("complete", levelName, score); });
}

void GA::FailProgression(const std::string& levelName, int score) {
    if (!Initialized)
        return;
    Log::Info("GA: level.ProgressionFailed();");
    Log::Info("GA: level.Score(" + std::to_string(score) + ");");
    Guarded([&] { AnalyticsService::ProgressionEvent("fail", levelName, score); });
}

void GA::EarnMoney(const std::string& levelName, int earnedValue, int totalValue) {
    if (!Initialized)
        return;
    Log::Info("GA: level.EarnMoney(" + std::to_string(earnedValue) + ", " + std::to_string(totalValue) +
              ");");
    Guarded([&] { AnalyticsService::EarnMoney(levelName, earnedValue, totalValue); });
}

} // namespace pz
