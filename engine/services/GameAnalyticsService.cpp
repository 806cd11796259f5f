/*
 * Turns game events into small JSON records and hands each one to the event log and then to the
 * shared collector uplink. Requests meet in one Send helper gated by g_Initialized, so an event
 * before Initialize or after Stop leaves no record. Remote values come straight from RemoteConfig
 * and do not depend on that flag.
 */
#include "engine/services/GameAnalyticsService.h"

#include <nlohmann/json.hpp>

#include "engine/core/EventLog.h"
#include "engine/services/CollectorUplink.h"
#include "engine/services/RemoteConfig.h"

namespace pz {
namespace {
bool g_Initialized = false;

// The event log and the collector see the same request.
void Send(nlohmann::ordered_json fields) {
    if (!g_Initialized)
        return;
    nlohmann::ordered_json logged = {{"service", "gameanalytics"}};
    for (const auto& [key, value] : fields.items())
        logged[key] = value;
    EventLog::Write("services", logged);
    // The uplink comes last because the record is moved into it and cannot be used afterwards.
    CollectorUplink::Post(std::move(logged));
}
} // namespace

void GameAnalyticsService::Initialize(const std::string& gameKey, const std::string& secretKey) {
    if (g_Initialized)
        return;
    // Set before the first Send, which would otherwise drop the initialize record.
    g_Initialized = true;
    CollectorUplink::Start();
    // The keys identify the game to a real service; only whether they were given is worth a line.
    Send({{"request", "initialize"}, {"keyed", !gameKey.empty() && !secretKey.empty()}});
}

bool GameAnalyticsService::IsInitialized() {
    return g_Initialized;
}

void GameAnalyticsService::Stop() {
    if (!g_Initialized)
        return;
    g_Initialized = false;
    // Written directly because Send is already shut by the cleared flag; this record goes to the
    // log and not to the collector.
    EventLog::Write("services", {{"service", "gameanalytics"}, {"request", "stop"}});
}

void GameAnalyticsService::DesignEvent(const std::string& name) {
    Send({{"request", "design"}, {"event", name}});
}

void GameAnalyticsService::DesignEvent(const std::string& name, float value) {
    Send({{"request", "design"}, {"event", name}, {"value", value}});
}

void GameAnalyticsService::ProgressionEvent(const std::string& status, const std::string& level, int score) {
    nlohmann::ordered_json fields = {{"request", "progression"}, {"status", status}, {"level", level}};
    // A score passed along with "start" is left out of the record, whatever its value.
    if (status != "start")
        fields["score"] = score;
    Send(std::move(fields));
}

void GameAnalyticsService::AdEvent(const std::string& action, const std::string& adType,
                                   const std::string& network, const std::string& placement) {
    Send({{"request", "ad"},
          {"action", action},
          {"adType", adType},
          {"network", network},
          {"placement", placement}});
}

std::string GameAnalyticsService::GetRemoteConfigValue(const std::string& key) {
    return RemoteConfig::GetRemoteConfigValue(key);
}

void GameAnalyticsService::ResetForTests() {
    g_Initialized = false;
}

} // namespace pz
