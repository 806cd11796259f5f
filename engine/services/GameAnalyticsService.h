#pragma once

#include <string>

namespace pz {

// The game-analytics service: design, progression and ad events once initialised, queued for
// the collector (CollectorUplink) and recorded in the event log as type "services" (service
// "gameanalytics"); before Initialize every event is dropped. Its remote configuration is the
// offline file of --remote-config (RemoteConfig). Main thread only.
class GameAnalyticsService {
public:
    // Starts the service (and the shared uplink) with the game's keys; repeated calls do nothing.
    static void Initialize(const std::string& gameKey = {}, const std::string& secretKey = {});
    static bool IsInitialized();
    // Stops the service (the player withdrew consent): later events are dropped until the next
    // Initialize. What is queued is the uplink's to drop.
    static void Stop();
    static void DesignEvent(const std::string& name);
    static void DesignEvent(const std::string& name, float value);
    // status: "start", "complete" or "fail"; the score goes with complete and fail.
    static void ProgressionEvent(const std::string& status, const std::string& level, int score = 0);
    // action "show"; adType "interstitial", "rewarded_video" or "banner".
    static void AdEvent(const std::string& action, const std::string& adType, const std::string& network,
                        const std::string& placement);
    // The remote value for key, empty when there is none; needs no Initialize.
    static std::string GetRemoteConfigValue(const std::string& key);
    // Forgets the initialisation (tests).
    static void ResetForTests();
};

} // namespace pz
